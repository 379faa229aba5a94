/*
 * Checks the horse search window by driving its real widgets and comparing what its list, its
 * count label and its callback give back. The fixture writes chunk files to a temporary folder,
 * builds a stud book from them and hands it to the window before opening it. Each test then types
 * or sets a search text, and may choose a row. A chosen horse arrives as an ID in a vector of the
 * fixture, so choices can be compared in order.
 */
#include "finder/find_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "breeding/stud_book.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// Sire and dam sire are made from the ID, so two records of one ID differ in name and sex only.
QByteArray record(const QByteArray& id, const QByteArray& name, const QByteArray& sex) {
    return TestRecord{.id = id,
                      .name = name,
                      .age = "4",
                      .sex = sex,
                      .sire = "SIRE " + id,
                      .damSire = "DAMSIRE " + id}
        .bytes();
}

struct FindFixture {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    // Declared before the window, whose callback appends here: members are destroyed in reverse
    // order, so the window goes first.
    std::vector<qint32> shown;
    std::unique_ptr<FindWindow> window;

    FindFixture() {
        QDir().mkpath(paths.chunkDir());
        // Saved as Latin-1, where byte C9 is É. ID 2 is given twice on purpose.
        writeFile(paths.chunkFile(0),
                  record("1", "ZARIDOR", "Colt") + record("2", "CAF\xC9 NOIR", "Filly") +
                      record("2", "DOR AGAIN", "Mare") + record("3", "ADORA", "Mare"));
        // Empty chunks add no horses: the total of 5 is four from chunk 0 and one from chunk 8.
        for (int k = 1; k < 8; ++k) writeFile(paths.chunkFile(k), {});
        writeFile(paths.chunkFile(8), record("100000", "SIX DORS", "Horse"));
        window = std::make_unique<FindWindow>([this](qint32 id) { shown.push_back(id); });
        window->setBook(std::make_shared<const StudBook>(StudBook::fromChunks(paths)));
        window->open();
    }

    // Reads the model, not the painted view, so rows scrolled out of sight count too.
    QStringList rows() const {
        QStringList out;
        const QAbstractItemModel* model = window->findList()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

}  // namespace

TEST(FindWindow, ListsMatchingHorsesAsTheUserTypes) {
    FindFixture f;
    EXPECT_EQ(f.rows().size(), 5);
    EXPECT_EQ(f.window->countLabel()->text(), "5 of 5 horses");
    QTest::keyClicks(f.window->findText(), "dor");
    // The text matches anywhere in a name and in either case; only CAFÉ NOIR lacks it.
    EXPECT_EQ(f.rows(),
              (QStringList{"1|ZARIDOR|4|Colt|SIRE 1|DAMSIRE 1",
                           "2|DOR AGAIN|4|Mare|SIRE 2|DAMSIRE 2", "3|ADORA|4|Mare|SIRE 3|DAMSIRE 3",
                           "100000|SIX DORS|4|Horse|SIRE 100000|DAMSIRE 100000"}));
    EXPECT_EQ(f.window->countLabel()->text(), "4 of 5 horses");
    QTest::keyClicks(f.window->findText(), "s");
    EXPECT_EQ(f.rows(), QStringList{"100000|SIX DORS|4|Horse|SIRE 100000|DAMSIRE 100000"});
    f.window->findText()->setText(QString::fromUtf8("café"));
    EXPECT_EQ(f.rows(), QStringList{"2|CAF\u00c9 NOIR|4|Filly|SIRE 2|DAMSIRE 2"});

    // Look at the window as a user sees it.
    f.window->findText()->setText("a");
    const QString png = shotFile("quorvane_find_window.png");
    EXPECT_TRUE(f.window->grab().save(png));
}

TEST(FindWindow, EnterAndDoubleClickShowTheChosenHorse) {
    FindFixture f;
    QTest::keyClicks(f.window->findText(), "dor");
    QTest::keyClick(f.window->findText(), Qt::Key_Return);  // the first row
    QTest::keyClick(f.window->findText(), Qt::Key_Down);
    // Two steps down from row 0 pass DOR AGAIN and reach row 2.
    QTest::keyClick(f.window->findText(), Qt::Key_Down);
    QTest::keyClick(f.window->findText(), Qt::Key_Enter);  // ADORA
    QTest::keyClick(f.window->findText(), Qt::Key_Down);
    QTest::keyClick(f.window->findList(), Qt::Key_Return);  // in the list
    const QTableView* list = f.window->findList();
    // visualRect gives viewport coordinates, so the clicks go to the viewport.
    const QRect cell = list->visualRect(list->model()->index(0, 1));
    // A double-click as the window system sends it: a press and release, then the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // The last 1 appears once: the single click before the double-click chooses nothing.
    EXPECT_EQ(f.shown, (std::vector<qint32>{1, 3, 100000, 1}));
}

// The second record with ID 2 is one a lookup of 2 never reaches: choosing it explains that and
// shows nothing, so the main window never shows another horse.
TEST(FindWindow, AHorseALookupCannotReachIsNotShown) {
    FindFixture f;
    f.window->findText()->setText("again");
    // Row 0 is counted in the filtered list; unfiltered, it would be ZARIDOR.
    const QString message = closeModalDuring([&] { f.window->choose(0); });
    EXPECT_TRUE(message.startsWith("Find Horse|DOR AGAIN (ID 2) cannot be shown"))
        << message.toStdString();
    EXPECT_TRUE(f.shown.empty());
}
