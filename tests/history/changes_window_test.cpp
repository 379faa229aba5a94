#include "history/changes_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "tests/test_support.h"

namespace {

ExportChange change(const char* kind, qint32 id, const char* name, const char* sire = "SIRE",
                    QStringList figures = {}, const char* was = "") {
    ExportChange c;
    c.change = QLatin1String(kind);
    c.id = id;
    c.name = QLatin1String(name);
    c.age = QStringLiteral("2");
    c.sex = QStringLiteral("Colt");
    c.sire = QLatin1String(sire);
    c.damSire = QStringLiteral("DAMSIRE");
    c.was = QLatin1String(was);
    c.figures = std::move(figures);
    return c;
}

class ChangesWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString history = dir.filePath(QStringLiteral("history"));

    void SetUp() override {
        // The band and the box are kept in the settings: each test starts from empty ones.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
        // An earlier export, then the latest one.
        writeChangeList(history, QStringLiteral("2024-05-01 09:00:00"),
                        {change("gone", 9, "LONG GONE")});
        writeChangeList(
            history, QStringLiteral("2024-06-01 09:00:00"),
            {change("new", 20, "Zephyr", "ALPHA",
                    {"4", "2", "2", "2", "0", "10", "0.60", "2.33", "2.3333", "0.6000"}),
             change("new", 21, "Aster", "BRAVO",
                    {"8", "0", "0", "0", "0", "8", "2.00", "INF", "inf", "2.0000"}),
             change("gone", 3, "OLD TIMER"),
             change("changed", 7, "NEW NAME", "SIRE", {}, "name: OLD NAME")});
    }

    std::unique_ptr<ChangesWindow> open() {
        auto w = std::make_unique<ChangesWindow>(history);
        w->show();
        w->showLatest();
        return w;
    }

    static QStringList column(const ChangesWindow& w, int c) {
        QStringList texts;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            texts << w.model()->index(r, c).data().toString();
        return texts;
    }
    static QStringList tabs(const ChangesWindow& w) {
        QStringList texts;
        for (int i = 0; i < w.kinds()->count(); ++i) texts << w.kinds()->tabText(i);
        return texts;
    }
};

}  // namespace

// The newest list first, with the counts of each kind; an earlier export by choice.
TEST_F(ChangesWindowTest, ShowsTheLatestExportWithItsCountsAndAnEarlierOne) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New in this export"));
    ASSERT_EQ(w->exportChoice()->count(), 2);
    EXPECT_EQ(w->exportChoice()->itemText(0), QStringLiteral("2024-06-01 09-00-00"));
    EXPECT_EQ(tabs(*w), (QStringList{"New (2)", "Gone (1)", "Changed (1)"}));
    EXPECT_EQ(column(*w, 1), (QStringList{"Zephyr", "Aster"}));
    EXPECT_EQ(w->model()->headerData(14, Qt::Horizontal, Qt::DisplayRole).toString(), "Speed");
    EXPECT_EQ(column(*w, 14), (QStringList{"7.0", "8.0"}));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("2 of 2 shown"));

    w->kinds()->setCurrentIndex(2);
    EXPECT_EQ(column(*w, 6), QStringList{"name: OLD NAME"});

    w->exportChoice()->setCurrentIndex(1);
    emit w->exportChoice()->activated(1);
    EXPECT_EQ(tabs(*w), (QStringList{"New (0)", "Gone (1)", "Changed (0)"}));
    w->kinds()->setCurrentIndex(1);
    EXPECT_EQ(column(*w, 1), QStringList{"LONG GONE"});
    EXPECT_FALSE(w->messageLabel()->isVisible());
}

// A heading click sorts as best mates does; the name filter and best mates' band narrow the
// new foals.
TEST_F(ChangesWindowTest, SortsAndFilters) {
    QSettings().setValue(QStringLiteral("ranking/band"), QStringLiteral("classic"));
    auto w = open();
    w->table()->horizontalHeader()->setSortIndicator(12, Qt::DescendingOrder);  // CD
    EXPECT_EQ(column(*w, 0), (QStringList{"21", "20"}));
    w->table()->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);  // Name
    EXPECT_EQ(column(*w, 0), (QStringList{"21", "20"}));

    // Another tab, and back: the list's order again, and no sort shown.
    w->kinds()->setCurrentIndex(1);
    w->kinds()->setCurrentIndex(0);
    EXPECT_EQ(column(*w, 0), (QStringList{"20", "21"}));
    EXPECT_EQ(w->table()->horizontalHeader()->sortIndicatorSection(), -1);

    QTest::keyClicks(w->nameFilter(), QStringLiteral("alpha"));  // Zephyr's sire
    EXPECT_EQ(column(*w, 0), QStringList{"20"});
    w->nameFilter()->clear();
    EXPECT_TRUE(w->bandBox()->text().contains(QStringLiteral("DI 4.00 or less")))
        << w->bandBox()->text().toStdString();
    w->bandBox()->setChecked(true);  // Aster's DI is infinite
    EXPECT_EQ(column(*w, 0), QStringList{"20"});
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("1 of 2 shown"));
}

// Enter and a double-click hand the ID on; Ctrl+C copies the selected rows; the CSV holds the
// rows shown.
TEST_F(ChangesWindowTest, OpensCopiesAndExports) {
    auto w = open();
    QList<qint32> opened;
    w->setOpenHandler([&](qint32 id) { opened << id; });
    w->table()->setFocus();
    w->table()->selectRow(1);
    QTest::keyClick(w->table(), Qt::Key_Return);
    EXPECT_EQ(opened, QList<qint32>{21});

    QApplication::clipboard()->clear();
    QTest::keyClick(w->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("ID\tName\tAge\tSex\tSire\tDam-Sire\tB\tI\tC\tS\tP\tTotal\tCD\tDI\t"
                             "Speed\tStamina\n"
                             "21\tAster\t2\tColt\tBRAVO\tDAMSIRE\t8\t0\t0\t0\t0\t8\t2.00\tINF\t"
                             "8.0\t0.0\n"));

    w->kinds()->setCurrentIndex(1);
    const QString path = dir.filePath(QStringLiteral("gone.csv"));
    w->exportCsv(path);
    EXPECT_EQ(readFile(path),
              QByteArray("ID,Name,Age,Sex,Sire,Dam-Sire\r\n3,OLD TIMER,2,Colt,SIRE,DAMSIRE\r\n"));
    const QString bad = dir.filePath(QStringLiteral("missing/gone.csv"));
    const QString box = closeModalDuring([&] { w->exportCsv(bad); });
    EXPECT_TRUE(box.startsWith(QStringLiteral("File Error|") + shown(bad))) << box.toStdString();
}

// A damaged list is named in the window, which shows nothing of it; the box that opens the
// window after each export passes the user's choice on.
TEST_F(ChangesWindowTest, NamesADamagedListAndKeepsTheBox) {
    const QString latest = keptChangeLists(history).first();
    writeFile(latest, "not,a,list\r\n");
    auto w = open();
    EXPECT_TRUE(w->messageLabel()->isVisible());
    EXPECT_TRUE(w->messageLabel()->text().startsWith(QDir::toNativeSeparators(latest)))
        << w->messageLabel()->text().toStdString();
    EXPECT_EQ(tabs(*w), (QStringList{"New (0)", "Gone (0)", "Changed (0)"}));

    QList<bool> chosen;
    w->setShowAfterEachExport(false, [&](bool on) { chosen << on; });
    EXPECT_FALSE(w->showAfterBox()->isChecked());
    EXPECT_TRUE(chosen.isEmpty());
    w->showAfterBox()->click();
    EXPECT_EQ(chosen, QList<bool>{true});
}

// No list kept yet: the window says where they will be.
TEST_F(ChangesWindowTest, SaysWhenNoListIsKept) {
    ChangesWindow w(dir.filePath(QStringLiteral("elsewhere")));
    w.show();
    w.showLatest();
    EXPECT_EQ(w.exportChoice()->count(), 0);
    EXPECT_TRUE(w.messageLabel()->text().startsWith(QStringLiteral("No list of changes is kept")));
}

// A second list of the same export is chosen first, the plain one after it; the stop a list
// names, line break and all, is shown above its tabs.
TEST_F(ChangesWindowTest, ShowsASecondListOfOneExportFirstAndItsStop) {
    ExportChange stop;
    stop.change = QStringLiteral("stopped");
    stop.was = QStringLiteral("file1, line 5:\nthe file ends where a text was expected");
    writeChangeList(history, QStringLiteral("2024-06-01 09:00:00"),
                    {change("new", 30, "CAF\xC9, NOIR ", "ALPHA",
                            {"4", "2", "2", "2", "0", "10", "0.60", "2.33", "2.3333", "0.6000"}),
                     stop});
    auto w = open();
    ASSERT_EQ(w->exportChoice()->count(), 3);
    EXPECT_EQ(w->exportChoice()->itemText(0), QStringLiteral("2024-06-01 09-00-00 (2)"));
    EXPECT_EQ(w->exportChoice()->itemText(1), QStringLiteral("2024-06-01 09-00-00"));
    EXPECT_EQ(w->exportChoice()->itemText(2), QStringLiteral("2024-05-01 09-00-00"));
    EXPECT_EQ(tabs(*w), (QStringList{"New (1)", "Gone (0)", "Changed (0)"}));
    EXPECT_EQ(column(*w, 1), QStringList{QStringLiteral("CAF\u00C9, NOIR ")});
    EXPECT_TRUE(w->messageLabel()->isVisible());
    EXPECT_EQ(w->messageLabel()->text(),
              QStringLiteral("Not every horse could be compared: file1, line 5:\nthe file ends "
                             "where a text was expected"));

    w->exportChoice()->setCurrentIndex(1);
    emit w->exportChoice()->activated(1);
    EXPECT_EQ(tabs(*w), (QStringList{"New (2)", "Gone (1)", "Changed (1)"}));
    EXPECT_FALSE(w->messageLabel()->isVisible());
}

// "Export of" names the program's own lists only, none of the user's CSV files beside them, and
// without reading them: a damaged earlier list is named only once it is chosen.
TEST_F(ChangesWindowTest, ListsOnlyTheKeptListsAndReadsOnlyTheOneShown) {
    for (const char* name : {"notes.csv", "zz newest.csv", "2024-06-02 09-00-00 (1).csv"})
        writeFile(QDir(history).filePath(QLatin1String(name)), "my own notes\r\n");
    const QString older = keptChangeLists(history).last();
    writeFile(older, "not,a,list\r\n");
    auto w = open();
    ASSERT_EQ(w->exportChoice()->count(), 2);
    EXPECT_EQ(w->exportChoice()->itemText(0), QStringLiteral("2024-06-01 09-00-00"));
    EXPECT_EQ(w->exportChoice()->itemText(1), QStringLiteral("2024-05-01 09-00-00"));
    EXPECT_EQ(tabs(*w), (QStringList{"New (2)", "Gone (1)", "Changed (1)"}));
    EXPECT_FALSE(w->messageLabel()->isVisible());

    w->exportChoice()->setCurrentIndex(1);
    emit w->exportChoice()->activated(1);
    EXPECT_TRUE(w->messageLabel()->isVisible());
    EXPECT_EQ(w->messageLabel()->text().toStdString(),
              (QDir::toNativeSeparators(older) +
               QStringLiteral(", line 1:\nnot a list of changes: the headings differ"))
                  .toStdString());
    EXPECT_EQ(tabs(*w), (QStringList{"New (0)", "Gone (0)", "Changed (0)"}));
}
