#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include "plan/plan_table.h"
#include "plan/plan_window.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

// F9 opens the breeding plan from the main window; its mare comes from the window's ID box and
// an opened row shows the foal in the chart.
TEST(PlanMenuTest, F9OpensThePlanOnTheShownMare) {
    AppData data;
    // The program's own settings go to a temporary folder here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, data.dir.filePath("config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, data.dir.filePath("config"));
    data.writeAll();
    data.writeBreedingBytes(breedingRecord(1, "Mare") + breedingRecord(2, "Colt"));
    auto window = data.start();
    ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));

    QStringList entries;
    for (const QAction* action : window->actions()) entries << action->text();
    EXPECT_TRUE(entries.contains("Breeding plan...")) << entries.join("|").toStdString();

    // The function keys work in the active window.
    window->lookUp(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    QTest::keyClick(window.get(), Qt::Key_F9);
    auto* plan = window->findChild<PlanWindow*>();
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    QTest::mouseClick(plan->findChild<QPushButton*>("addShown"), Qt::LeftButton);
    ASSERT_EQ(plan->mareIds(), std::vector<qint32>{1});

    // An open band: the plan has her with some stallion of the sire list; opening the row shows
    // the foal in the main window.
    for (int i = 0; i < 4; ++i) plan->rangeBox(i)->clear();
    plan->makePlan();
    ASSERT_EQ(plan->model()->rowCount(), 1);
    const PlanRow& row = plan->model()->plan().rows[0];
    ASSERT_TRUE(row.planned()) << row.reason.toStdString();
    plan->table()->selectRow(0);
    plan->openCurrent();
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(window->chartBox(k + 3)->toPlainText(), row.line()[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(window->ageSex()->text(), " New Foal");

    // F9 again shows the same window.
    plan->hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_EQ(window->findChildren<PlanWindow*>().size(), 1);
    EXPECT_TRUE(plan->isVisible());
}

}  // namespace
