#include "ranking/best_mates_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "breeding/chunk_split.h"
#include "ranking/dosage_plot.h"
#include "ranking/ranking_model.h"
#include "tests/ranking/best_mates_fixture.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/test_support.h"

namespace {

// Pictures of the window are saved beside the test program, to be looked at; never in the folder
// the tests were started from.
QString besideTheProgram(const QString& name) {
    // applicationDirPath() needs the application object to exist already, so this can't be used to
    // fill a static variable before main.
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Runs now the layouts that wait for the event loop: a ranking changes the labels and the message
// line, whose new sizes move the plot. The plot's points and the boxes' widths are read after it.
void layOutNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

// Runs action, which opens a menu; the menu is read and closed once it shows. Returns its
// entries: none when no menu showed.
QStringList closeMenuDuring(const std::function<void()>& action) {
    QStringList entries;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (const QAction* entry : menu->actions()) entries << entry->text();
        menu->close();
    });
    poll.start();
    action();
    return entries;
}

// A data folder with the example chef table, a sire list of three stallions and six horses cut
// into chunks: 1 a mare, 2 a colt, 3 a filly, 4 a gelding, 5 a horse, 6 a mare.
class BestMatesWindowTest : public BestMatesFolderTest {
protected:
    void SetUp() override {
        BestMatesFolderTest::SetUp();
        writeData(
            "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
            "DELTA,ECHO,ALPHA,FOXTROT\r\n"
            "ECHO,ALPHA,BRAVO,\"SMITH, \"\"JR\"\"\"\r\n",
            horseLines(1, "Mare", "ALPHA", "DELTA") + horseLines(2, "Colt", "ECHO", "BRAVO") +
                horseLines(3, "Filly", "DELTA", "ECHO") +
                horseLines(4, "Gelding", "ALPHA", "ALPHA") +
                horseLines(5, "Horse", "BRAVO", "CHARLIE") +
                horseLines(6, "Mare", "ZULU", "ALPHA"));
    }

    std::unique_ptr<BestMatesWindow> openBestFirst(CandidateKind kind) {
        auto window = std::make_unique<BestMatesWindow>(
            kind, chef, paths, std::make_shared<StudBookShelf>(paths),
            std::make_shared<SireListShelf>(paths.sireListFile()));
        window->show();
        return window;
    }

    // Gives one column of the shown rows from top to bottom, joined by bars, so a single
    // comparison checks filter, order and contents together. Empty cells still count: three rows
    // with no note give "||", while both no rows and one empty row give an empty string.
    static QString column(const BestMatesWindow& w, RankColumn c) {
        const auto& columns = w.model()->columns();
        // The section is found by column kind because the two kinds of ranking lay out their
        // columns differently. A kind that isn't in the list gives a section one past the last.
        const int section = int(std::find(columns.begin(), columns.end(), c) - columns.begin());
        QStringList texts;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            texts << w.model()->data(w.model()->index(r, section)).toString();
        return texts.join(u'|');
    }
};

// Ranks mare 1 with no filter, so the rows come in the order of the sire list. The dam-sire is the
// same in all three rows because it comes from the mare, while the sire's side changes with the
// stallion.
TEST_F(BestMatesWindowTest, ListsEveryStallionForAMareWithCountAndPlot) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(1);
    EXPECT_EQ(w->idBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ALPHA|DELTA|ECHO"));
    EXPECT_EQ(column(*w, RankColumn::DamSire), QStringLiteral("ALPHA|ALPHA|ALPHA"));
    EXPECT_EQ(column(*w, RankColumn::SiresSiresSire),
              QStringLiteral("DELTA|FOXTROT|SMITH, \"JR\""));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("3 of 3 stallions"));
    EXPECT_TRUE(w->subjectLabel()->text().contains(QStringLiteral("1 NAME 1, 3yo Mare")))
        << w->subjectLabel()->text().toStdString();
    EXPECT_FALSE(w->messageLabel()->isVisible());
    EXPECT_EQ(w->plot()->points().size(), 3u);
    // The first row is selected and ringed in the plot.
    EXPECT_EQ(w->plot()->selected(), 0);
}

TEST_F(BestMatesWindowTest, OpensBestFirstAndSaysWhichOrderItShows) {
    const QString keys =
        QStringLiteral(". Enter or a double-click opens a row; Ctrl+C copies the selected rows.");
    auto w = openBestFirst(CandidateKind::Stallion);
    auto mares = openBestFirst(CandidateKind::Mare);  // before the band below is kept
    w->rankForId(1);
    // ALPHA: CD 1.17 DI 3.80; DELTA: CD 0.05 DI 0.69; ECHO: CD 0.45 DI 1.58. No band: from CD 0.
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("DELTA|ECHO|ALPHA"));
    EXPECT_EQ(w->hintLabel()->text(),
              QStringLiteral("Best first: inside the band, then nearest CD to 0.00") + keys);
    EXPECT_EQ(w->plot()->selected(), 1);  // the best row is selected: DELTA, the second stallion
    // A band measures from its middle, 0.85 here.
    QTest::keyClicks(w->filterBox(2), QStringLiteral("0.4"));
    QTest::keyClicks(w->filterBox(3), QStringLiteral("1.3"));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ALPHA|ECHO"));
    EXPECT_EQ(w->hintLabel()->text(),
              QStringLiteral("Best first: inside the band, then nearest CD to 0.85") + keys);

    const auto& columns = w->model()->columns();
    const int di = int(std::find(columns.begin(), columns.end(), RankColumn::DI) - columns.begin());
    QHeaderView* header = w->table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(di) + 5, header->height() / 2));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ECHO|ALPHA"));
    EXPECT_EQ(w->hintLabel()->text(), QStringLiteral("Sorted by DI, lowest first") + keys);

    // Best mares opens best first too: of mares 1, 3 and 6 with stallion 2, 3 is nearest CD 0.
    mares->rankForId(2);
    EXPECT_EQ(column(*mares, RankColumn::Id), QStringLiteral("3|1|6"));
    EXPECT_EQ(column(*mares, RankColumn::CD), QStringLiteral("-0.19|0.56|0.58"));
    EXPECT_TRUE(mares->hintLabel()->text().startsWith(QStringLiteral("Best first:")));
}

TEST_F(BestMatesWindowTest, HeadingClickSortsAndFiltersCountAndPlotFollow) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(1);
    // ALPHA: CD 1.17 DI 3.80; DELTA: CD 0.05 DI 0.69; ECHO: CD 0.45 DI 1.58.
    EXPECT_EQ(column(*w, RankColumn::DI), QStringLiteral("3.80|0.69|1.58"));
    // The figures are set so that the two orders differ from the list order: by DI the stallions
    // run DELTA, ECHO, ALPHA, while the list has ALPHA, DELTA, ECHO.
    EXPECT_EQ(column(*w, RankColumn::CD), QStringLiteral("1.17|0.05|0.45"));
    const auto& columns = w->model()->columns();
    const int di = int(std::find(columns.begin(), columns.end(), RankColumn::DI) - columns.begin());
    QHeaderView* header = w->table()->horizontalHeader();
    // Five pixels inside the left edge of the DI section, in the coordinates of the header's
    // viewport, which is why the click goes to the viewport and not to the header itself.
    const QPoint at(header->sectionViewportPosition(di) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // The first click sorts upwards, 0.69, 1.58, 3.80, and the second turns it round. The current
    // row is a position among the shown rows, so shownRow() has to translate it before the
    // stallion's name can be looked up.
    const QString first = column(*w, RankColumn::Sire);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    const QString second = column(*w, RankColumn::Sire);
    EXPECT_EQ(QStringList({first, second}).join(u' '),
              QStringLiteral("DELTA|ECHO|ALPHA ALPHA|ECHO|DELTA"));
    // The selection stays on its stallion across the sorts.
    EXPECT_EQ(
        w->model()->text(w->model()->shownRow(w->table()->currentIndex().row()), RankColumn::Name),
        QStringLiteral("ALPHA"));

    // Boxes 0 and 1 are the lower and upper end of DI, 2 and 3 those of CD, and 4 is the text
    // filter. DI from 1 to 2 leaves only ECHO with 1.58.
    QTest::keyClicks(w->filterBox(0), QStringLiteral("1"));
    QTest::keyClicks(w->filterBox(1), QStringLiteral("2"));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ECHO"));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("1 of 3 stallions"));
    EXPECT_EQ(w->plot()->points().size(), 1u);
    w->filterBox(1)->clear();
    // The lower DI end of 1 is still set, so ALPHA and ECHO pass on DI, and of these only ALPHA
    // with CD 1.17 reaches 1.03.
    QTest::keyClicks(w->filterBox(2), QStringLiteral("1.03"));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ALPHA"));
    w->filterBox(0)->clear();
    w->filterBox(2)->clear();
    // The text filter looks beyond the stallion's own name and ignores case: "foxt" finds DELTA
    // through his sire's sire FOXTROT.
    QTest::keyClicks(w->filterBox(4), QStringLiteral("foxt"));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("DELTA"));
}

// The plot's points come in the order the table shows its rows: the later of two points on
// one spot is the one a click picks and the one drawn last.
TEST_F(BestMatesWindowTest, ThePlotsPointsFollowTheShownOrder) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(1);
    const auto indices = [&] {
        QStringList plotted, shown;
        for (const DosagePlot::Point& p : w->plot()->points()) plotted << QString::number(p.index);
        for (const int i : w->model()->shown()) shown << QString::number(i);
        return plotted.join(u' ') + QStringLiteral(" / ") + shown.join(u' ');
    };
    // The rows' own order (ALPHA, DELTA, ECHO), then by DI up and down.
    EXPECT_EQ(indices(), QStringLiteral("0 1 2 / 0 1 2"));
    const auto& columns = w->model()->columns();
    const int di = int(std::find(columns.begin(), columns.end(), RankColumn::DI) - columns.begin());
    w->model()->sort(di, Qt::AscendingOrder);
    EXPECT_EQ(indices(), QStringLiteral("1 2 0 / 1 2 0"));
    w->model()->sort(di, Qt::DescendingOrder);
    EXPECT_EQ(indices(), QStringLiteral("0 2 1 / 0 2 1"));
    QTest::keyClicks(w->filterBox(0), QStringLiteral("1"));
    EXPECT_EQ(indices(), QStringLiteral("0 2 / 0 2"));
}

// Three ways of opening a row must give the same kind of line: the Return key, a double-click and
// the Open button. The size of opened is asserted after each step, so a way that fires twice or
// not at all is caught before its entry is read.
TEST_F(BestMatesWindowTest, EnterDoubleClickAndOpenButtonHandOverTheRowsLine) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(3);
    w->table()->setFocus();
    // The ranking has selected row 0, so one step down reaches row 1, DELTA.
    QTest::keyClick(w->table(), Qt::Key_Down);
    QTest::keyClick(w->table(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    // The order is sire, sire's sire, dam-sire, sire's sire's sire, sire's dam-sire, dam-sire's
    // sire and dam's dam-sire. With DELTA on filly 3, who is by DELTA out of an ECHO mare, DELTA
    // therefore stands both first and third.
    const AncestorNames expected = {QStringLiteral("DELTA"), QStringLiteral("ECHO"),
                                    QStringLiteral("DELTA"), QStringLiteral("FOXTROT"),
                                    QStringLiteral("ALPHA"), QStringLiteral("CHARLIE"),
                                    QStringLiteral("ECHO")};
    EXPECT_EQ(opened[0], expected);

    const QRect cell = w->table()->visualRect(w->model()->index(2, 0));
    // A real double-click presses, releases, then sends the double-click.
    QTest::mouseClick(w->table()->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click only moves the selection to row 2; nothing may be handed over until the
    // double-click itself.
    ASSERT_EQ(opened.size(), 1u);
    QTest::mouseDClick(w->table()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1][0], QStringLiteral("ECHO"));
    // The button has no accessor, so it is found by its object name. It acts on the selected row,
    // which is still ECHO from the double-click.
    w->findChild<QPushButton*>(QStringLiteral("Open"))->click();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2][0], QStringLiteral("ECHO"));
}

TEST_F(BestMatesWindowTest, CtrlCCopiesTheSelectedRowsAsTabSeparatedText) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(1);
    w->table()->selectAll();
    // Taking out the middle row leaves rows 0 and 2, a selection with a gap, so the copy has to go
    // by the selected rows and not by a range from first to last.
    w->table()->selectionModel()->select(w->model()->index(1, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // Emptied first, so that text left by something else can't make the comparison pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(w->table(), Qt::Key_C, Qt::ControlModifier);
    // The columns in the order shown: the candidate, the figures, the other ancestors.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Sire\tB\tI\tC\tS\tP\tTotal\tCD\tDI\tSpeed\tStamina\tSire's Sire\t"
                             "Dam-Sire\tSire's Sire's Sire\tSire's Dam-Sire\tDam-Sire's Sire\t"
                             "Dam's Dam-Sire\tDuplicates\n"
                             "ALPHA\t14\t4\t2\t4\t0\t24\t1.17\t3.80\t19.0\t5.0\tBRAVO\tALPHA\t"
                             "DELTA\tCHARLIE\tCHARLIE\tDELTA\t1x2 ALPHA; 3x3 DELTA; 3x3 CHARLIE\n"
                             "ECHO\t9\t2\t5\t2\t4\t22\t0.45\t1.58\t13.5\t8.5\tALPHA\tALPHA\t"
                             "SMITH, \"JR\"\tBRAVO\tCHARLIE\tDELTA\t2x2 ALPHA\n"));
}

TEST_F(BestMatesWindowTest, ExportWritesTheFilteredTableAsCsvAndReportsAFailure) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(1);
    // Leaves two of the three stallions: ECHO by his own name and DELTA through his sire. ALPHA
    // has no ECHO in his line.
    QTest::keyClicks(w->filterBox(4), QStringLiteral("ECHO"));
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    w->exportCsv(path);
    const QByteArray csv = readFile(path);
    EXPECT_TRUE(
        csv.startsWith("Sire,B,I,C,S,P,Total,CD,DI,Speed,Stamina,Sire's Sire,Dam-Sire,"
                       "Sire's Sire's Sire,Sire's Dam-Sire,Dam-Sire's Sire,"
                       "Dam's Dam-Sire,Duplicates\r\n"));
    // Heading and two rows, each ended by a line break, the last one included.
    EXPECT_EQ(csv.count("\r\n"), 3);  // DELTA's row has ECHO as his sire
    EXPECT_TRUE(csv.contains("\r\nDELTA,")) << csv.toStdString();
    // Unlike the clipboard text, the CSV must quote the name with the comma and double its quotes,
    // so that it reads back as one field.
    EXPECT_TRUE(
        csv.endsWith("\r\nECHO,9,2,5,2,4,22,0.45,1.58,13.5,8.5,ALPHA,ALPHA,"
                     "\"SMITH, \"\"JR\"\"\",BRAVO,CHARLIE,DELTA,2x2 ALPHA\r\n"))
        << csv.toStdString();

    // The folder "missing" is not created by the export. The failure must be told in a box that
    // names the path, and no file may be left behind.
    const QString bad = dir.filePath(QStringLiteral("missing/out.csv"));
    const QString box = closeModalDuring([&] { w->exportCsv(bad); });
    EXPECT_TRUE(box.startsWith(QStringLiteral("File Error|") + shown(bad))) << box.toStdString();
    EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(BestMatesWindowTest, TellsInTheWindowWhenTheHorseIsMissingOrTheWrongSex) {
    // The two windows want opposite subjects: the list of stallions starts from a mare or filly,
    // the list of mares from a horse or colt. They outlive the table below, which holds plain
    // pointers to them.
    auto mates = open(CandidateKind::Stallion);
    auto mares = open(CandidateKind::Mare);
    const struct {
        BestMatesWindow* window;
        qint32 good;  // a horse that gives rows, which must go
        qint32 id;
        const char* message;
    } cases[] = {
        {mates.get(), 1, 777, "no horse with ID 777"},
        {mates.get(), 1, 2, "horse 2 is a Colt, not a mare or filly"},
        {mares.get(), 5, 4, "horse 4 is a Gelding, not a horse or colt"},
        {mares.get(), 5, 99999, "no horse with ID 99999"},
    };
    for (const auto& c : cases) {
        // Filled with a good horse first: an empty table and plot afterwards then prove that the
        // failed request cleared them, not that they never held anything.
        c.window->rankForId(c.good);
        ASSERT_GT(c.window->model()->rowCount(), 0) << c.id;
        // Expected to come back empty, because a wrong ID is told in the message line and must not
        // open a box.
        QString box = closeModalDuring([&] { c.window->rankForId(c.id); });
        EXPECT_EQ(box, QString()) << c.id;
        EXPECT_EQ(c.window->messageLabel()->text(), QString::fromLatin1(c.message)) << c.id;
        EXPECT_TRUE(c.window->messageLabel()->isVisible()) << c.id;
        EXPECT_EQ(c.window->model()->rowCount(), 0) << c.id;
        EXPECT_TRUE(c.window->plot()->points().empty()) << c.id;
    }
}

TEST_F(BestMatesWindowTest, ListsTheMaresForAStallionFromHisRecordOrTheSireList) {
    auto w = open(CandidateKind::Mare);
    w->rankForId(2);
    // Only the mares and the filly are candidates; 2, 4 and 5 are male. The colt himself is the
    // sire in each row, so NAME 2 repeats, and his sire ECHO and dam-sire BRAVO move one
    // generation back in the foal.
    EXPECT_EQ(column(*w, RankColumn::Id), QStringLiteral("1|3|6"));
    EXPECT_EQ(column(*w, RankColumn::Name), QStringLiteral("NAME 1|NAME 3|NAME 6"));
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("NAME 2|NAME 2|NAME 2"));
    EXPECT_EQ(column(*w, RankColumn::SiresSire), QStringLiteral("ECHO|ECHO|ECHO"));
    EXPECT_EQ(column(*w, RankColumn::SiresDamSire), QStringLiteral("BRAVO|BRAVO|BRAVO"));
    EXPECT_EQ(column(*w, RankColumn::DamSire), QStringLiteral("ALPHA|DELTA|ZULU"));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("3 of 3 mares"));

    // A typed name is completed from the sire list and upper-cased.
    w->nameBox()->setFocus();
    QTest::keyClicks(w->nameBox(), QStringLiteral("de"));
    ASSERT_NE(w->nameBox()->completer(), nullptr);
    EXPECT_EQ(w->nameBox()->completer()->currentCompletion(), QStringLiteral("DELTA"));
    // setText() does not count as typing, so no completion gets in between, and Return meets the
    // lower-case text exactly as given.
    w->nameBox()->setText(QStringLiteral("delta"));
    QTest::keyClick(w->nameBox(), Qt::Key_Return);
    EXPECT_EQ(w->nameBox()->text(), QStringLiteral("DELTA"));
    // Ranking by name empties the ID box, so the two boxes never show two different stallions at
    // once.
    EXPECT_EQ(w->idBox()->text(), QString());
    EXPECT_EQ(column(*w, RankColumn::SiresSire), QStringLiteral("ECHO|ECHO|ECHO"));
    EXPECT_EQ(column(*w, RankColumn::SiresDamSire), QStringLiteral("ALPHA|ALPHA|ALPHA"));
    EXPECT_EQ(column(*w, RankColumn::SiresSiresSire), QStringLiteral("FOXTROT|FOXTROT|FOXTROT"));

    // A name that isn't in the list must also clear the mares listed for DELTA.
    w->rankForStallionName(QStringLiteral("NOBODY"));
    EXPECT_EQ(w->messageLabel()->text(),
              QStringLiteral("no stallion named \"NOBODY\" in the sire list"));
    EXPECT_EQ(w->model()->rowCount(), 0);
}

// Four stallions, two of them starting with D, for the name box's list of completions. Every
// stallion gets the same mares and fillies (1, 3 and 6); his own column and his sire's tell
// which one was ranked.
class NameCompletionTest : public BestMatesWindowTest {
protected:
    void SetUp() override {
        BestMatesWindowTest::SetUp();
        writeFile(paths.sireListFile(),
                  "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
                  "DELTA,ECHO,ALPHA,FOXTROT\r\n"
                  "DUKE,BRAVO,ECHO,ALPHA\r\n"
                  "ECHO,ALPHA,BRAVO,\"SMITH, \"\"JR\"\"\"\r\n");
    }

    // The mares window, active, with the keyboard in the name box.
    std::unique_ptr<BestMatesWindow> openMares() {
        auto w = open(CandidateKind::Mare);
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), kStateTimeoutMs));
        w->nameBox()->setFocus();
        return w;
    }

    // Types into the name box, as a user does, and returns the list of completions once it
    // shows; null, with the test failed, when it does not show.
    static QAbstractItemView* typeName(BestMatesWindow& w, const QString& typed) {
        QTest::keyClicks(w.nameBox(), typed);
        QCompleter* completer = w.nameBox()->completer();
        if (!completer) {
            ADD_FAILURE() << "the name box has no completer";
            return nullptr;
        }
        QAbstractItemView* list = completer->popup();
        if (!QTest::qWaitFor([list] { return list->isVisible(); }, kStateTimeoutMs)) {
            ADD_FAILURE() << "no list of completions shows for " << typed.toStdString();
            return nullptr;
        }
        return list;
    }

    // Types again, over what the box holds.
    static QAbstractItemView* retypeName(BestMatesWindow& w, const QString& typed) {
        w.nameBox()->selectAll();
        QTest::keyClick(w.nameBox(), Qt::Key_Backspace);
        return typeName(w, typed);
    }

    static QString offered(const QAbstractItemView* list) {
        QStringList names;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            names << list->model()->index(r, 0).data().toString();
        return names.join(u'|');
    }

    static void click(QAbstractItemView* list, int row) {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        ASSERT_TRUE(list->viewport()->rect().contains(item.center())) << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    // The window ranks the mares 1, 3 and 6 for the stallion, whose sire is siresSire.
    static void expectMaresFor(const BestMatesWindow& w, const QString& stallion,
                               const QString& siresSire) {
        EXPECT_EQ(w.nameBox()->text(), stallion);
        EXPECT_EQ(w.idBox()->text(), QString());
        EXPECT_TRUE(w.subjectLabel()->text().startsWith(
            QStringLiteral("Mares for %1 of the sire list (sire %2,").arg(stallion, siresSire)))
            << w.subjectLabel()->text().toStdString();
        EXPECT_EQ(column(w, RankColumn::Id), QStringLiteral("1|3|6"));
        EXPECT_EQ(column(w, RankColumn::Name), QStringLiteral("NAME 1|NAME 3|NAME 6"));
        EXPECT_EQ(column(w, RankColumn::Sire), QStringList(3, stallion).join(u'|'));
        EXPECT_EQ(column(w, RankColumn::SiresSire), QStringList(3, siresSire).join(u'|'));
        EXPECT_EQ(column(w, RankColumn::DamSire), QStringLiteral("ALPHA|DELTA|ZULU"));
        EXPECT_EQ(w.countLabel()->text(), QStringLiteral("3 of 3 mares"));
        EXPECT_FALSE(w.messageLabel()->isVisible()) << w.messageLabel()->text().toStdString();
    }
};

// Down moves through the list as it shows, Enter (or the keypad's) ranks for the name it is on;
// the keys go to the list, or to the window that has the keyboard, as a user's keys do.
TEST_F(NameCompletionTest, DownAndEnterInTheListRankForTheNameChosen) {
    const struct {
        const char* typed;
        const char* offered;
        int downs;
        Qt::Key enter;
        bool throughTheFocusWindow;
        const char* stallion;
        const char* siresSire;
    } cases[] = {
        {"d", "DELTA|DUKE", 1, Qt::Key_Return, false, "DELTA", "ECHO"},
        {"d", "DELTA|DUKE", 2, Qt::Key_Return, false, "DUKE", "BRAVO"},
        {"d", "DELTA|DUKE", 2, Qt::Key_Enter, false, "DUKE", "BRAVO"},
        {"Du", "DUKE", 1, Qt::Key_Return, false, "DUKE", "BRAVO"},
        {"a", "ALPHA", 1, Qt::Key_Return, false, "ALPHA", "BRAVO"},
        {"d", "DELTA|DUKE", 2, Qt::Key_Return, true, "DUKE", "BRAVO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + ", " + std::to_string(c.downs) + " Down" +
                     (c.throughTheFocusWindow ? ", through the focus window" : ""));
        auto w = openMares();
        QAbstractItemView* list = typeName(*w, QString::fromLatin1(c.typed));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(offered(list), QString::fromLatin1(c.offered));
        const auto press = [&](Qt::Key key) {
            if (c.throughTheFocusWindow)
                QTest::keyClick(QGuiApplication::focusWindow(), key);
            else
                QTest::keyClick(list, key);
        };
        for (int d = 0; d < c.downs; ++d) press(Qt::Key_Down);
        press(c.enter);
        EXPECT_FALSE(list->isVisible());
        expectMaresFor(*w, QString::fromLatin1(c.stallion), QString::fromLatin1(c.siresSire));
    }
}

// A click on a name in the list ranks for it.
TEST_F(NameCompletionTest, AClickOnANameInTheListRanksForIt) {
    const struct {
        const char* typed;
        int row;
        const char* stallion;
        const char* siresSire;
    } cases[] = {
        {"d", 0, "DELTA", "ECHO"},
        {"d", 1, "DUKE", "BRAVO"},
        {"E", 0, "ECHO", "ALPHA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + ", row " + std::to_string(c.row));
        auto w = openMares();
        QAbstractItemView* list = typeName(*w, QString::fromLatin1(c.typed));
        ASSERT_NE(list, nullptr);
        click(list, c.row);
        EXPECT_FALSE(list->isVisible());
        expectMaresFor(*w, QString::fromLatin1(c.stallion), QString::fromLatin1(c.siresSire));
    }
}

// Enter while the list offers a single name, none highlighted, ranks for that name, also when
// what was typed is only its start.
TEST_F(NameCompletionTest, EnterWithASingleMatchRanksForIt) {
    const struct {
        const char* typed;
        const char* stallion;
        const char* siresSire;
    } cases[] = {
        {"delta", "DELTA", "ECHO"}, {"Echo", "ECHO", "ALPHA"}, {"DUKE", "DUKE", "BRAVO"},
        {"du", "DUKE", "BRAVO"},    {"a", "ALPHA", "BRAVO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto w = openMares();
        QAbstractItemView* list = typeName(*w, QString::fromLatin1(c.typed));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(offered(list), QString::fromLatin1(c.stallion));
        EXPECT_FALSE(list->currentIndex().isValid());
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        expectMaresFor(*w, QString::fromLatin1(c.stallion), QString::fromLatin1(c.siresSire));
    }
    // Two names offered and none highlighted: Enter ranks for what was typed.
    auto w = openMares();
    QAbstractItemView* list = typeName(*w, QStringLiteral("d"));
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w->messageLabel()->text(),
              QStringLiteral("no stallion named \"D\" in the sire list"));
    EXPECT_EQ(w->model()->rowCount(), 0);
}

// The same window chooses again and again; each ranking reads the sire list again, and the list
// then offers the names it holds now.
TEST_F(NameCompletionTest, TheListOffersTheNamesOfTheSireListLastRead) {
    auto w = openMares();
    QAbstractItemView* list = typeName(*w, QStringLiteral("d"));
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    expectMaresFor(*w, QStringLiteral("DELTA"), QStringLiteral("ECHO"));

    writeFile(paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DAISY,ECHO,ECHO,ECHO\r\n"
              "DUKE,ZULU,ECHO,ALPHA\r\n");
    list = retypeName(*w, QStringLiteral("d"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(offered(list), QStringLiteral("DELTA|DUKE"));  // as last read
    click(list, 1);
    expectMaresFor(*w, QStringLiteral("DUKE"), QStringLiteral("ZULU"));

    list = retypeName(*w, QStringLiteral("d"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(offered(list), QStringLiteral("DAISY|DUKE"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    expectMaresFor(*w, QStringLiteral("DAISY"), QStringLiteral("ECHO"));

    list = retypeName(*w, QStringLiteral("dai"));
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    expectMaresFor(*w, QStringLiteral("DAISY"), QStringLiteral("ECHO"));
}

// The sire list changes while the list of completions shows: the name chosen from it is ranked,
// as the list now on disk gives him, and the next list offers the new names.
TEST_F(NameCompletionTest, ANameChosenFromAListThatChangedOnDiskIsRankedAsTheFileNowGivesHim) {
    const struct {
        bool click;
        const char* stallion;
        const char* siresSire;
    } cases[] = {{false, "DUKE", "ZULU"}, {true, "DUKE", "ZULU"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click ? "click" : "Down, Down and Enter");
        writeFile(paths.sireListFile(),
                  "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
                  "DELTA,ECHO,ALPHA,FOXTROT\r\n"
                  "DUKE,BRAVO,ECHO,ALPHA\r\n");
        auto w = openMares();
        QAbstractItemView* list = typeName(*w, QStringLiteral("d"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(offered(list), QStringLiteral("DELTA|DUKE"));
        // A name before both, and DUKE with another sire.
        writeFile(paths.sireListFile(),
                  "DAISY,ECHO,ECHO,ECHO\r\n"
                  "DELTA,ECHO,ALPHA,FOXTROT\r\n"
                  "DUKE,ZULU,ECHO,ALPHA\r\n");
        if (c.click) {
            click(list, 1);
        } else {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        EXPECT_FALSE(list->isVisible());
        expectMaresFor(*w, QString::fromLatin1(c.stallion), QString::fromLatin1(c.siresSire));
        list = retypeName(*w, QStringLiteral("d"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(offered(list), QStringLiteral("DAISY|DELTA|DUKE"));
    }
}

TEST_F(BestMatesWindowTest, KeepsWhatCouldBeReadAndNamesTheFileThatCouldNot) {
    auto mares = open(CandidateKind::Mare);
    // Removed after the window was opened: the chunks are read when a ranking is asked for. The
    // three mares still appear, so none of them was in this chunk, and the message must name the
    // file even though the table is full.
    QFile::remove(paths.chunkFile(3));
    mares->rankForId(2);
    EXPECT_EQ(mares->model()->rowCount(), 3);
    EXPECT_TRUE(mares->messageLabel()->isVisible());
    EXPECT_TRUE(mares->messageLabel()->text().contains(shown(paths.chunkFile(3))))
        << mares->messageLabel()->text().toStdString();

    auto mates = open(CandidateKind::Stallion);
    // Without the sire list there are no stallions to rank, so here the table stays empty, and the
    // message takes the place of a box.
    QFile::remove(paths.sireListFile());
    const QString box = closeModalDuring([&] { mates->rankForId(1); });
    EXPECT_EQ(box, QString());
    EXPECT_EQ(mates->model()->rowCount(), 0);
    EXPECT_TRUE(mates->messageLabel()->text().contains(shown(paths.sireListFile())))
        << mates->messageLabel()->text().toStdString();

    // A list that breaks off at its third record: the stallions before it, and the problem.
    writeFile(paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\nDELTA,ECHO,ALPHA,FOXTROT\r\n"
              "ECHO,\"ALPHA,BRAVO\r\n");
    // The same window ranks again after its failure, so the list is read afresh and the earlier
    // error doesn't stick. The quote opened in the third record is never closed, which loses that
    // record but keeps ALPHA and DELTA.
    mates->rankForId(1);
    ASSERT_EQ(mates->model()->rowCount(), 2);
    EXPECT_EQ(mates->model()->text(mates->model()->rows()[1], RankColumn::Name),
              QStringLiteral("DELTA"));
    EXPECT_EQ(mates->messageLabel()->text(),
              FileError(paths.sireListFile(), 3,
                        QStringLiteral("a quoted field is not closed before the end of the file"))
                  .message());
}

TEST_F(BestMatesWindowTest, AClickOnAPointSelectsItsRow) {
    auto w = open(CandidateKind::Stallion);
    w->resize(1180, 660);
    w->rankForId(1);
    const auto& rows = w->model()->rows();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kStateTimeoutMs));
    layOutNow();
    // ECHO, row 2: CD 0.45, DI 1.58.
    const QPointF at = w->plot()->position(rows[2].cd, rows[2].di);
    QTest::mouseClick(w->plot(), Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(
        w->model()->text(w->model()->shownRow(w->table()->currentIndex().row()), RankColumn::Name),
        QStringLiteral("ECHO"));
    EXPECT_EQ(w->plot()->selected(), 2);
    // Far from every point: the selection stays.
    QTest::mouseClick(w->plot(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->plot()->selected(), 2);
}

// Saved beside the test program, to be looked at.
TEST_F(BestMatesWindowTest, RendersTheWindowWithItsPointsAndTheSelectedRing) {
    auto w = open(CandidateKind::Stallion);
    w->resize(1180, 660);
    w->rankForId(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kStateTimeoutMs));
    layOutNow();
    // Every control of the filter row fits the default width.
    EXPECT_EQ(w->width(), 1180);
    for (int b = 0; b < 4; ++b)
        EXPECT_GE(w->filterBox(b)->width(),
                  w->filterBox(b)->fontMetrics().horizontalAdvance(QStringLiteral("-1.25")) + 12)
            << b;
    const QImage window = w->grab().toImage();
    EXPECT_TRUE(window.save(besideTheProgram(QStringLiteral("best-mates-window.png"))));
    const QImage plot = w->plot()->grab().toImage();
    const qreal ratio = plot.devicePixelRatio();
    auto colourAt = [&](QPointF at) { return plot.pixelColor((at * ratio).toPoint()); };
    for (const DosagePlot::Point& p : w->plot()->points()) {
        const QColor c = colourAt(w->plot()->position(p.cd, p.di));
        EXPECT_GT(c.blue(), c.red() + 40) << "point " << p.index << " is drawn";
    }
    // The ring around the selected point (row 0) is red, 6.5 px from its centre: the pixel
    // there, or where the centre falls between pixels, the one beside it.
    auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    auto ringAt = [&](const QImage& image, QPointF centre) {
        for (qreal dx : {6.0, 6.5, 7.0})
            if (red(image.pixelColor(((centre + QPointF(dx, 0)) * ratio).toPoint()))) return true;
        return false;
    };
    const auto& selected = w->model()->rows()[0];
    const QPointF centre = w->plot()->position(selected.cd, selected.di);
    EXPECT_TRUE(ringAt(plot, centre));
    // Another row selected: the ring moves to it.
    w->table()->setCurrentIndex(w->model()->index(2, 0));
    const QImage after = w->plot()->grab().toImage();
    EXPECT_FALSE(ringAt(after, centre));
    const auto& other = w->model()->rows()[2];
    EXPECT_TRUE(ringAt(after, w->plot()->position(other.cd, other.di)));
}

// Mare 6 (dam side: her sire ZULU, his sire CHARLIE, her dam-sire ALPHA) with three stallions
// whose foals sit on the edges of the presets: DI exactly 4 and CD exactly 1.25; DI exactly 4
// and CD 1.30; DI 4.14 and CD 0.94. ALPHA (IRE) has ALPHA's points and is another stallion.
class BandEdgeTest : public BestMatesWindowTest {
protected:
    void SetUp() override {
        // Has to run first: it writes the usual sire list, which the next call replaces, as well
        // as the settings folder and the chunks with mare 6.
        BestMatesWindowTest::SetUp();
        writeFile(paths.sireListFile(),
                  "ALPHA,CHARLIE,DELTA,DELTA\r\n"
                  "ALPHA (IRE),DELTA,CHARLIE,ALPHA\r\n"
                  "BRAVO,ALPHA,ECHO,NOBODY\r\n");
    }
};

TEST_F(BandEdgeTest, PresetsAndOwnBandsKeepRowsOnTheirEdges) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(6);
    ASSERT_EQ(column(*w, RankColumn::CD), QStringLiteral("1.25|1.30|0.94"));
    ASSERT_EQ(column(*w, RankColumn::DI), QStringLiteral("4.00|4.00|4.14"));
    QComboBox* choice = w->bandChoice();
    EXPECT_EQ(choice->currentText(), QStringLiteral("Own band"));
    choice->setFocus();
    // The choices are own band, classic and dual qualifier in that order, so each key press moves
    // on by one. A preset also writes its limits into the boxes, "4" into the upper DI end.
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Classic: DI 4.00 or less"));
    EXPECT_EQ(column(*w, RankColumn::CD), QStringLiteral("1.25|1.30"));
    EXPECT_EQ(w->filterBox(1)->text(), QStringLiteral("4"));
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(choice->currentText(),
              QStringLiteral("Dual qualifier: DI 4.00 or less and CD 1.25 or less"));
    EXPECT_EQ(column(*w, RankColumn::CD), QStringLiteral("1.25"));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("1 of 3 stallions"));
    EXPECT_EQ(w->plot()->points().size(), 1u);

    // Own bands typed into the boxes, each end exact.
    const struct {
        const char* diFrom;
        const char* diTo;
        const char* cdFrom;
        const char* cdTo;
        const char* cds;
        const char* choice;
    } cases[] = {
        {"", "4", "", "", "1.25|1.30", "Classic: DI 4.00 or less"},
        {"4", "4", "", "", "1.25|1.30", "Own band"},
        {"", "3.99", "", "", "", "Own band"},
        {"4.1", "", "", "", "0.94", "Own band"},
        {"", "", "1.25", "", "1.25|1.30", "Own band"},
        {"", "", "", "1.25", "1.25|0.94", "Own band"},
        {"", "", "1.26", "1.3", "1.30", "Own band"},
        {"", "", "", "", "1.25|1.30|0.94", "Own band"},
    };
    for (const auto& c : cases) {
        // Starts each case from four empty boxes, because keyClicks() adds to what a box holds,
        // and an empty string in the table types nothing.
        for (int b = 0; b < 4; ++b) w->filterBox(b)->clear();
        QTest::keyClicks(w->filterBox(0), QString::fromLatin1(c.diFrom));
        QTest::keyClicks(w->filterBox(1), QString::fromLatin1(c.diTo));
        QTest::keyClicks(w->filterBox(2), QString::fromLatin1(c.cdFrom));
        QTest::keyClicks(w->filterBox(3), QString::fromLatin1(c.cdTo));
        const std::string what =
            std::string("DI ") + c.diFrom + "-" + c.diTo + ", CD " + c.cdFrom + "-" + c.cdTo;
        EXPECT_EQ(column(*w, RankColumn::CD), QString::fromLatin1(c.cds)) << what;
        EXPECT_EQ(choice->currentText(), QString::fromLatin1(c.choice)) << what;
    }

    // Ends that cross: nothing passes and the count says why.
    QTest::keyClicks(w->filterBox(0), QStringLiteral("4.5"));
    QTest::keyClicks(w->filterBox(1), QStringLiteral("4"));
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_TRUE(w->countLabel()->text().contains(QStringLiteral("the lower end 4.5 is above")))
        << w->countLabel()->text().toStdString();
}

TEST_F(BandEdgeTest, TheBandAndTheDuplicatesChoiceAreKeptBetweenRuns) {
    {
        // The inner block destroys the window before the next one opens, which stands in for
        // ending the program. No horse is ranked in this test: the filter is kept without any
        // rows.
        auto w = open(CandidateKind::Stallion);
        w->bandChoice()->setFocus();
        QTest::keyClick(w->bandChoice(), Qt::Key_Down);
        QTest::keyClick(w->bandChoice(), Qt::Key_Down);
        w->noCloseDuplicatesBox()->click();
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("ranking/band")).toString(), QStringLiteral("dual"));
    {
        // The other window reads the same choice.
        auto w = open(CandidateKind::Mare);
        EXPECT_EQ(w->bandChoice()->currentIndex(), 2);
        EXPECT_EQ(w->filterBox(3)->text(), QStringLiteral("1.25"));
        EXPECT_TRUE(w->noCloseDuplicatesBox()->isChecked());
        // The preset is replaced by an own band with a gap, a lower DI end and an upper CD end.
        // The next window must restore the two empty ends as empty, not as 0, and keep the minus
        // sign.
        for (int b = 0; b < 4; ++b) w->filterBox(b)->clear();
        QTest::keyClicks(w->filterBox(0), QStringLiteral("0.5"));
        QTest::keyClicks(w->filterBox(3), QStringLiteral("-0.25"));
        w->noCloseDuplicatesBox()->click();
    }
    auto w = open(CandidateKind::Stallion);
    EXPECT_EQ(w->bandChoice()->currentText(), QStringLiteral("Own band"));
    EXPECT_EQ(w->filterBox(0)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(w->filterBox(1)->text(), QString());
    EXPECT_EQ(w->filterBox(2)->text(), QString());
    EXPECT_EQ(w->filterBox(3)->text(), QStringLiteral("-0.25"));
    EXPECT_FALSE(w->noCloseDuplicatesBox()->isChecked());

    // A settings file edited by hand into nonsense leaves the filter open.
    QSettings().setValue(QStringLiteral("ranking/band"), QStringLiteral("DI:4-1"));
    auto fresh = open(CandidateKind::Stallion);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(fresh->filterBox(b)->text(), QString()) << b;
}

TEST_F(BestMatesWindowTest, DuplicatesColumnAndTheFilterOfCloseOnes) {
    auto w = open(CandidateKind::Stallion);
    w->rankForId(6);
    // ALPHA: ALPHA is the sire and the dam's dam-sire; CHARLIE the sire's dam-sire and her
    // sire's sire. DELTA: ALPHA his dam-sire and hers. ECHO: ALPHA his sire and her dam-sire.
    EXPECT_EQ(column(*w, RankColumn::Duplicates),
              QStringLiteral("1x3 ALPHA; 3x3 CHARLIE|3x3 ALPHA|2x3 ALPHA"));
    // The box hides ALPHA for his 1x3 and ECHO for his 2x3, while DELTA's 3x3 counts as far enough
    // back. One close duplicate is enough: ALPHA's second one, 3x3 CHARLIE, doesn't save him.
    w->noCloseDuplicatesBox()->click();
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("DELTA"));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("1 of 3 stallions"));
    w->noCloseDuplicatesBox()->click();
    // Sorted by the closest duplicate: 1x3, then 2x3, then 3x3.
    const auto& columns = w->model()->columns();
    const int section =
        int(std::find(columns.begin(), columns.end(), RankColumn::Duplicates) - columns.begin());
    w->model()->sort(section, Qt::AscendingOrder);
    EXPECT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ALPHA|ECHO|DELTA"));
}

TEST_F(BestMatesWindowTest, ThePlotShadesTheBand) {
    auto w = open(CandidateKind::Stallion);
    w->resize(1180, 660);
    w->rankForId(1);
    DosagePlot* plot = w->plot();
    // With all boxes empty there is no band to shade.
    EXPECT_TRUE(plot->bandArea().isEmpty());
    auto colourAt = [&](double cd, double di) {
        // Grabs the plot afresh on each call, so a colour read after typing a filter shows the new
        // shading.
        const QImage image = plot->grab().toImage();
        return image.pixelColor((plot->position(cd, di) * image.devicePixelRatio()).toPoint());
    };
    const QColor base = plot->palette().color(QPalette::Base);
    // Checked before any band is set, to show that this spot is bare background. Otherwise the
    // same check further down would prove nothing about the shading.
    EXPECT_EQ(colourAt(-1.8, 0.3), base);
    // DI 1 or more, CD 0.5 or less: ECHO's row alone (CD 0.45, DI 1.58) passes.
    QTest::keyClicks(w->filterBox(0), QStringLiteral("1"));
    QTest::keyClicks(w->filterBox(3), QStringLiteral("0.5"));
    ASSERT_EQ(column(*w, RankColumn::Sire), QStringLiteral("ECHO"));
    const QRectF band = plot->bandArea();
    // Pixels count downwards while DI grows upwards, so the lower DI end of 1 is the bottom of the
    // rectangle. The upper CD end of 0.5 is its right side.
    EXPECT_NEAR(band.bottom(), plot->position(0, 1).y(), 0.5);
    EXPECT_NEAR(band.right(), plot->position(0.5, 0).x(), 0.5);
    // The probe at CD -1.8 and DI 1.3 lies inside the band and away from the drawn row at 0.45 and
    // 1.58, so its colour is the shading alone.
    const QColor inside = colourAt(-1.8, 1.3);
    EXPECT_NE(inside, base);
    EXPECT_GT(inside.green(), inside.red());
    EXPECT_EQ(colourAt(-1.8, 0.3), base);  // below the band
    EXPECT_EQ(colourAt(1.2, 1.3), base);   // right of it
    const QImage image = w->grab().toImage();
    EXPECT_TRUE(image.save(besideTheProgram(QStringLiteral("best-mates-band.png"))));
}

TEST_F(BestMatesWindowTest, PlotScaleAndPositions) {
    DosagePlot plot;
    plot.resize(400, 300);
    // Each point is given as index, CD and DI. The infinite DI must not stretch the scale: the top
    // is 4.0, above the largest finite value of 3.2.
    plot.setPoints(
        {{0, -2.0, 0.0}, {1, 2.0, 3.2}, {2, 0.0, std::numeric_limits<double>::infinity()}});
    EXPECT_EQ(plot.diTop(), 4.0);
    const QPointF low = plot.position(-2.0, 0.0);
    const QPointF high = plot.position(2.0, 4.0);
    EXPECT_LT(low.x(), high.x());
    EXPECT_GT(low.y(), high.y());
    // An infinite DI sits on the top edge.
    EXPECT_EQ(plot.position(0.0, std::numeric_limits<double>::infinity()).y(), high.y());
    EXPECT_EQ(plot.indexAt(plot.position(2.0, 3.2)), 1);
    // A DI of 40 gives a top of 10, so the scale doesn't reach up to a very high value.
    plot.setPoints({{0, 0.0, 40.0}});
    EXPECT_EQ(plot.diTop(), 10.0);
}

// A stallion listed twice is one stallion, as his first record gives him, for mates and mares.
TEST_F(BestMatesWindowTest, AStallionListedTwiceIsOneStallion) {
    // The second records of ALPHA and DELTA name only ZULU, so any ZULU on the sire's side would
    // show that a later record had replaced the first.
    writeFile(paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DELTA,ECHO,ALPHA,FOXTROT\r\n"
              "ALPHA,ZULU,ZULU,ZULU\r\n"
              "ECHO,ALPHA,BRAVO,\"SMITH, \"\"JR\"\"\"\r\n"
              "DELTA,ZULU,ZULU,ZULU\r\n");
    auto mates = open(CandidateKind::Stallion);
    mates->rankForId(1);
    EXPECT_EQ(column(*mates, RankColumn::Sire), QStringLiteral("ALPHA|DELTA|ECHO"));
    EXPECT_EQ(column(*mates, RankColumn::SiresSire), QStringLiteral("BRAVO|ECHO|ALPHA"));
    EXPECT_EQ(mates->countLabel()->text(), QStringLiteral("3 of 3 stallions"));

    auto mares = open(CandidateKind::Mare);
    mares->rankForStallionName(QStringLiteral("DELTA"));
    EXPECT_EQ(column(*mares, RankColumn::SiresSire), QStringLiteral("ECHO|ECHO|ECHO"));
}

// A byte-order mark that the readers passed over is told in the message line, the rows as
// without it.
TEST_F(BestMatesWindowTest, AByteOrderMarkIsToldInTheMessageLine) {
    // The mark is a string piece of its own because a hex escape takes in all hex digits that
    // follow, and the A of ALPHA is one.
    writeFile(paths.sireListFile(),
              "\xEF\xBB\xBF"
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DELTA,ECHO,ALPHA,FOXTROT\r\n");
    // Set by hand, since the table of this fixture is made in memory and not read from a file with
    // a mark.
    chef.skippedByteOrderMark = true;
    const QString chefNote =
        shown(paths.chefFile()) + ":\na UTF-8 byte-order mark at the start of the file was skipped";
    const QString listNote = shown(paths.sireListFile()) +
                             ":\na UTF-8 byte-order mark at the start of the file was skipped";
    auto mates = open(CandidateKind::Stallion);
    mates->rankForId(1);
    EXPECT_EQ(column(*mates, RankColumn::Sire), QStringLiteral("ALPHA|DELTA"));
    // Both notes are shown, the chef table's first, on separate lines.
    EXPECT_EQ(mates->messageLabel()->text(), chefNote + "\n" + listNote);
    EXPECT_TRUE(mates->messageLabel()->isVisible());

    auto mares = open(CandidateKind::Mare);
    mares->rankForId(2);
    EXPECT_EQ(mares->model()->rowCount(), 3);
    // A horse ranked by ID gives only the chef table's note, with no word of the sire list.
    EXPECT_EQ(mares->messageLabel()->text(), chefNote);
    // ALPHA stands right behind the mark in the file, so finding him by name shows that the mark
    // did not become part of it.
    mares->rankForStallionName(QStringLiteral("ALPHA"));
    EXPECT_EQ(column(*mares, RankColumn::SiresSire), QStringLiteral("BRAVO|BRAVO|BRAVO"));
}

}  // namespace

// A sire list record out of shape is read on, and named in the window's problem line.
TEST_F(BestMatesWindowTest, NamesARecordOutOfShapeInTheProblemLine) {
    // The second record breaks off after two of its four fields. There must still be two rows, and
    // startsWith() lets more text follow the first problem.
    writeFile(paths.sireListFile(), "ALPHA,BRAVO,CHARLIE,DELTA\r\nDELTA,ECHO\r\nALPHA,FOXTROT\r\n");
    auto mates = open(CandidateKind::Stallion);
    mates->rankForId(1);
    EXPECT_EQ(mates->model()->rowCount(), 2);
    EXPECT_TRUE(mates->messageLabel()->text().startsWith(
        FileError(paths.sireListFile(), 2, "the fields of this record do not end").message()))
        << mates->messageLabel()->text().toStdString();
}

// The breeder's marks in both rankings, given as a table of notes and left-out candidates by ID
// (mares) or by name (stallions, ID 0): the Note column, the hidden rows and the count, the box
// that shows them greyed, and the right-click that hands the row's candidate to the menu.
TEST_F(BestMatesWindowTest, MarksGiveANoteColumnHideLeftOutRowsAndFillTheRowMenu) {
    const struct {
        CandidateKind kind;
        RankColumn name;  // the candidate's column
        qint32 rankFor;
        qint32 markedId;     // the candidate marked: a mare's ID, or 0 for a stallion
        const char* marked;  // its name
        const char* names;   // the Name column with the left-out row shown
        const char* notes;   // the Note column then
        const char* hidden;  // the Name column without it
        const char* countHidden;
        const char* countShown;
    } cases[] = {
        {CandidateKind::Stallion, RankColumn::Sire, 1, 0, "DELTA", "ALPHA|DELTA|ECHO",
         "|book full|", "ALPHA|ECHO", "2 of 2 stallions", "3 of 3 stallions"},
        {CandidateKind::Mare, RankColumn::Name, 2, 3, "NAME 3", "NAME 1|NAME 3|NAME 6",
         "|book full|", "NAME 1|NAME 6", "2 of 2 mares", "3 of 3 mares"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        QMap<QString, QString> notes{{QString::fromLatin1(c.marked), QStringLiteral("book full")}};
        QSet<QString> leftOut{QString::fromLatin1(c.marked)};
        std::vector<std::pair<qint32, QString>> asked;
        auto w = open(c.kind);
        CandidateMarks marks;
        marks.note = [&](qint32 id, const QString& name) {
            return id == c.markedId ? notes.value(name) : QString();
        };
        marks.leftOut = [&](qint32 id, const QString& name) {
            return id == c.markedId && leftOut.contains(name);
        };
        w->setMarks(std::move(marks));
        w->setRowMenu([&](QMenu* menu, qint32 id, const QString& name) {
            asked.emplace_back(id, name);
            menu->addAction(QStringLiteral("Leave out"));
        });
        w->rankForId(c.rankFor);
        const auto& columns = w->model()->columns();
        ASSERT_EQ(columns.back(), RankColumn::Note);
        EXPECT_EQ(w->model()->headerData(int(columns.size()) - 1, Qt::Horizontal).toString(),
                  QStringLiteral("Note"));
        EXPECT_FALSE(w->showLeftOutBox()->isChecked());
        EXPECT_EQ(column(*w, c.name), QString::fromLatin1(c.hidden));
        EXPECT_EQ(w->countLabel()->text(), QString::fromLatin1(c.countHidden));
        EXPECT_EQ(w->plot()->points().size(), 2u);

        QTest::mouseClick(w->showLeftOutBox(), Qt::LeftButton);
        ASSERT_TRUE(w->showLeftOutBox()->isChecked());
        EXPECT_EQ(column(*w, c.name), QString::fromLatin1(c.names));
        EXPECT_EQ(column(*w, RankColumn::Note), QString::fromLatin1(c.notes));
        EXPECT_EQ(w->countLabel()->text(), QString::fromLatin1(c.countShown));
        const QColor grey = w->table()->palette().color(QPalette::Disabled, QPalette::Text);
        for (int r = 0; r < 3; ++r)
            for (int col : {0, int(columns.size()) - 1}) {
                const QVariant foreground =
                    w->model()->data(w->model()->index(r, col), Qt::ForegroundRole);
                if (r == 1)
                    EXPECT_EQ(foreground.value<QColor>(), grey) << r;
                else
                    EXPECT_FALSE(foreground.isValid()) << r;
            }
        // The copy takes the note with the rest of the row, after the figures.
        w->table()->selectRow(1);
        QTest::keyClick(w->table(), Qt::Key_C, Qt::ControlModifier);
        const QStringList copied = QApplication::clipboard()->text().split(u'\n');
        ASSERT_EQ(copied.size(), 3);
        const QStringList heading = copied[0].split(u'\t');
        const QStringList cells = copied[1].split(u'\t');
        ASSERT_EQ(cells.size(), heading.size());
        EXPECT_EQ(heading.indexOf(QStringLiteral("Note")),
                  heading.indexOf(QStringLiteral("Stamina")) + 1);
        EXPECT_EQ(cells[heading.indexOf(QStringLiteral("Note"))], QStringLiteral("book full"));

        // The marks change elsewhere: the window shows it once told.
        QTest::mouseClick(w->showLeftOutBox(), Qt::LeftButton);
        leftOut.clear();
        notes.clear();
        EXPECT_EQ(column(*w, c.name), QString::fromLatin1(c.hidden));
        w->notesChanged();
        EXPECT_EQ(column(*w, c.name), QString::fromLatin1(c.names));
        EXPECT_EQ(column(*w, RankColumn::Note), QStringLiteral("||"));

        // A right-click on the second row hands its candidate to the menu.
        const QRect second = w->table()->visualRect(w->model()->index(1, 1));
        // A stallion's row also offers the best mates of the mare's daughter by him.
        const QStringList entries =
            c.kind == CandidateKind::Stallion
                ? QStringList{"Leave out", "",
                              "Best mates for her &daughter by this stallion...\tCtrl+D"}
                : QStringList{"Leave out"};
        EXPECT_EQ(
            closeMenuDuring([&] { emit w->table()->customContextMenuRequested(second.center()); }),
            entries);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, c.markedId);
        EXPECT_EQ(asked[0].second, QString::fromLatin1(c.marked));
        if (c.kind == CandidateKind::Mare) {
            w->grab().save(besideTheProgram(QStringLiteral("best-mares-marks.png")));
        } else {
            leftOut.insert(QString::fromLatin1(c.marked));
            notes.insert(QString::fromLatin1(c.marked), QStringLiteral("book full"));
            QTest::mouseClick(w->showLeftOutBox(), Qt::LeftButton);
            w->grab().save(besideTheProgram(QStringLiteral("best-mates-marks.png")));
        }
    }
}

namespace {

// A text of the table that its column cannot show whole: a line of a heading (the sorted one
// beside its arrow) or a cell, at the width the view gives the column, within the margins its
// style keeps.
struct Cut {
    int column;  // the model's
    bool heading;
    QString text;
};

std::vector<Cut> cutTexts(const QTableView& table) {
    const QHeaderView* header = table.horizontalHeader();
    const QAbstractItemModel* model = table.model();
    const QStyle* style = table.style();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    // A heading shows in bold while its column has a selected cell, where the header says so.
    QFont font = header->font();
    font.setBold(header->highlightSections());
    const QFontMetrics headings(font, header);
    const QFontMetrics cells = table.fontMetrics();
    std::vector<Cut> cut;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int width = header->sectionSize(c);
        int room = width - 2 * headerMargin;
        if (header->sortIndicatorSection() == c) room -= header->height() / 2 + 2 * headerMargin;
        for (const QString& line : model->headerData(c, Qt::Horizontal).toString().split(u'\n'))
            if (headings.horizontalAdvance(line) > room) cut.push_back({c, true, line});
        const int cellRoom = width - (table.showGrid() ? 1 : 0) - 2 * textMargin;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            if (cells.horizontalAdvance(text) > cellRoom) cut.push_back({c, false, text});
        }
    }
    return cut;
}

// The cut texts as "heading: text", for a test's message.
std::string shown(const std::vector<Cut>& cuts, const QAbstractItemModel& model) {
    QStringList texts;
    for (const Cut& cut : cuts)
        texts << model.headerData(cut.column, Qt::Horizontal).toString().replace(u'\n', u' ') +
                     (cut.heading ? QStringLiteral(" (heading): ") : QStringLiteral(": ")) +
                     cut.text;
    return texts.join(u'|').toStdString();
}

// Whether the closed box shows the whole of its current text.
bool showsWholeText(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.currentText = box.currentText();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    return box.fontMetrics().horizontalAdvance(box.currentText()) <= field.width();
}

}  // namespace

// Longer names, as the game gives them, as long as the window at its default size has room for:
// the sire list's stallions and their sires, and mare 1; the other ancestors as the fixture
// names them.
class LongNamesTest : public BestMatesWindowTest {
protected:
    void SetUp() override {
        BestMatesWindowTest::SetUp();
        writeFile(paths.sireListFile(),
                  "ST. KELVINGTON,DUSKMOOR ENVOY,ALPHA,BRAVO\r\n"
                  "KESTRAL GAMBIT,O'DARROWBY,ALPHA,ECHO\r\n"
                  "DELTA,ECHO,ALPHA,FOXTROT\r\n");
        writeHorses("Mrs. Pomfrey", "ZARIDOR", "DELTA");
    }

    // Mare 1 with this name, sire and dam-sire; colt 2 and mares 3 and 6 as the fixture has them.
    void writeHorses(const QByteArray& mareName, const QString& sire, const QString& damSire) {
        QByteArray mare = horseLines(1, "Mare", sire, damSire);
        mare.replace("NAME 1", mareName);
        writeFile(paths.breedingFile(), mare + horseLines(2, "Colt", "KESTRAL", "BRAVO") +
                                            horseLines(3, "Filly", "DELTA", "ECHO") +
                                            horseLines(6, "Mare", "ZULU", "ALPHA"));
        splitBreedingFile(paths, {});
    }

    // Best mates for mare 1 and best mares for colt 2, at the default size, best first.
    std::vector<std::unique_ptr<BestMatesWindow>> openBoth() {
        std::vector<std::unique_ptr<BestMatesWindow>> windows;
        for (auto kind : {CandidateKind::Stallion, CandidateKind::Mare}) {
            auto w = openBestFirst(kind);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get(), kStateTimeoutMs));
            w->rankForId(kind == CandidateKind::Stallion ? 1 : 2);
            layOutNow();
            EXPECT_EQ(w->size(), QSize(1180, 660));
            EXPECT_GE(w->model()->rowCount(), 2);
            windows.push_back(std::move(w));
        }
        return windows;
    }
    static const char* what(const BestMatesWindow& w) {
        return w.objectName() == QStringLiteral("BestMates") ? "best mates" : "best mares";
    }
};

TEST_F(LongNamesTest, AtTheDefaultSizeEveryColumnAndTheTargetShowTheirWholeText) {
    for (const auto& w : openBoth()) {
        EXPECT_EQ(shown(cutTexts(*w->table()), *w->model()), "") << what(*w);
        EXPECT_EQ(w->table()->horizontalScrollBar()->maximum(), 0) << what(*w);
        // Sorted by DI: its heading's arrow takes room, and still nothing is cut.
        const auto& columns = w->model()->columns();
        const int di =
            int(std::find(columns.begin(), columns.end(), RankColumn::DI) - columns.begin());
        w->table()->horizontalHeader()->setSortIndicator(di, Qt::DescendingOrder);
        layOutNow();
        EXPECT_EQ(shown(cutTexts(*w->table()), *w->model()), "") << what(*w) << " sorted";
        EXPECT_EQ(w->table()->horizontalScrollBar()->maximum(), 0) << what(*w) << " sorted";
        // Every preset shows whole in the closed box; every control lies inside the window at
        // no less than its least size.
        for (int i = 0; i < w->bandChoice()->count(); ++i) {
            w->bandChoice()->setCurrentIndex(i);
            EXPECT_TRUE(showsWholeText(*w->bandChoice()))
                << what(*w) << ": " << w->bandChoice()->currentText().toStdString();
        }
        for (const QWidget* control : w->findChildren<QWidget*>()) {
            if (control->parentWidget() != w.get() || !control->isVisible()) continue;
            EXPECT_TRUE(w->rect().contains(control->geometry()))
                << what(*w) << ": " << control->objectName().toStdString();
            EXPECT_GE(control->width(), control->minimumSizeHint().width())
                << what(*w) << ": " << control->objectName().toStdString();
        }
    }
}

TEST_F(LongNamesTest, NamesTooLongForTheWindowShareItsWidthAndShowWholeInATip) {
    writeFile(paths.sireListFile(),
              "BRACKENRIDGE LAMPLIGHTER (IRE),WIND-SWEPT RAMBLER,O'RIORDAN'S JEST,DR. FOXHOLLOW\r\n"
              "FARTHINGALE ICONOCLAST,ST. ALDWYN'S BELL,TOP-NOTCH TANNER,MR. PEMBERWICK\r\n");
    writeHorses("S\xF6rensen's Luck (GER)", "WILLOWMERE BELLRINGER", "MARBLEHEAD QUARRYMAN");
    for (const auto& w : openBoth()) {
        // The headings and the figures whole, the figures in view, and no scroll bar: only
        // names are cut.
        const std::vector<Cut> cuts = cutTexts(*w->table());
        for (const Cut& cut : cuts) {
            EXPECT_FALSE(cut.heading) << what(*w) << ": " << shown({cut}, *w->model());
            EXPECT_FALSE(isNumericColumn(w->model()->columns()[std::size_t(cut.column)]))
                << what(*w) << ": " << shown({cut}, *w->model());
        }
        EXPECT_EQ(w->table()->horizontalScrollBar()->maximum(), 0) << what(*w);
        const QHeaderView* header = w->table()->horizontalHeader();
        const int stamina = int(std::find(w->model()->columns().begin(),
                                          w->model()->columns().end(), RankColumn::Stamina) -
                                w->model()->columns().begin());
        EXPECT_LE(header->sectionViewportPosition(stamina) + header->sectionSize(stamina),
                  w->table()->viewport()->width())
            << what(*w);
        // The candidate's name is served first and shows whole; an ancestor's name is cut and a
        // tip shows it whole.
        const int candidate = w->objectName() == QStringLiteral("BestMates") ? 0 : 1;
        EXPECT_TRUE(std::none_of(cuts.begin(), cuts.end(),
                                 [&](const Cut& cut) { return cut.column == candidate; }))
            << what(*w) << ": " << shown(cuts, *w->model());
        ASSERT_FALSE(cuts.empty()) << what(*w);
        const Cut& cutName = cuts.front();
        const QModelIndexList found =
            w->model()->match(w->model()->index(0, cutName.column), Qt::DisplayRole, cutName.text,
                              1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << what(*w);
        const QPoint at = w->table()->visualRect(found.front()).center();
        QHelpEvent help(QEvent::ToolTip, at, w->table()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w->table()->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), cutName.text) << what(*w);
        QToolTip::hideText();
    }
}
