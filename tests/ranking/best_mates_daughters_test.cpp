// Best mates two generations ahead: the daughters' columns, the plot of their best foals and the
// window of a daughter's best mates.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "breeding/chunk_split.h"
#include "breeding/stud_book.h"
#include "ranking/best_mates_window.h"
#include "ranking/daughters.h"
#include "ranking/dosage_plot.h"
#include "ranking/ranking_model.h"
#include "tests/ranking/best_mates_fixture.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// The example chef table, five stallions whose daughters differ, and mare 1 by ALPHA out of a
// mare by DELTA.
class BestMatesDaughtersTest : public BestMatesFolderTest {
protected:
    // The base SetUp goes first, so that the windows' settings lie in this test's folder before
    // any window opens.
    void SetUp() override {
        BestMatesFolderTest::SetUp();
        writeData(
            "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
            "DELTA,ECHO,ALPHA,FOXTROT\r\n"
            "ECHO,ALPHA,BRAVO,CHARLIE\r\n"
            "CHARLIE,DELTA,ECHO,BRAVO\r\n"
            "BRAVO,YANKEE,XRAY,WHISKEY\r\n",
            horseLines(1, "Mare", "ALPHA", "DELTA"));
    }

    // Hides the base open to fix the kind. The base also undoes the best-first order, so row 0 is
    // ALPHA, row 1 DELTA and so on, as in the file.
    std::unique_ptr<BestMatesWindow> open() {
        return BestMatesFolderTest::open(CandidateKind::Stallion);
    }

    // Reads horse 1 back from the breeding file. The result is dereferenced unchecked, so SetUp
    // must have written that horse.
    BreedingRecord mare() const {
        return *StudBook::fromBreedingFile(paths.breedingFile()).lookUp(1);
    }
    // Reads the list afresh with repeated names dropped. A row's index is used as a place in this
    // vector, so it must hold the stallions in the order the window has them.
    std::shared_ptr<const std::vector<SireListRecord>> sires() const {
        return std::make_shared<const std::vector<SireListRecord>>(
            distinctStallions(readSireList(paths.sireListFile())));
    }

    // The daughters' two cells of each row shown, "count|best", from the window's own best-mates
    // ranking of each daughter with the filter's band and duplicates choice.
    QStringList expectedCells(const BestMatesWindow& w, const BreedingRecord& dam) const {
        QStringList cells;
        const auto list = sires();
        const RankingModel& model = *w.model();
        for (int r = 0; r < model.rowCount(); ++r) {
            const RankingRow& row = model.shownRow(r);
            // The row's index, not r, finds the stallion, because a band closes up the rows shown:
            // with DI 2.00 or less, row 2 is CHARLIE, who is number 3 in the list.
            const BreedingRecord daughter = daughterRecord((*list)[size_t(row.index)], dam);
            const Ranking mates = rankStallions(chef, list, daughter);
            // Just these two settings carry over to the daughter's mates; the rest of the filter
            // stays at its defaults.
            RankingFilter filter;
            filter.band = model.filter().band;
            filter.noCloseDuplicates = model.filter().noCloseDuplicates;
            // The result holds places in mates.rows, best first, so its size is the count and its
            // front the best mate.
            const std::vector<int> shown =
                arrangeBestFirst(*mates.source, mates.rows, filter, bestFirstCd(filter.band));
            QString best;
            // With no mate in the band the cell pair is "0|", the best left blank.
            if (!shown.empty()) {
                const RankingRow& b = mates.rows[size_t(shown.front())];
                best = mates.source->name(b) + QStringLiteral(": CD ") +
                       cellText(*mates.source, b, RankColumn::CD) + QStringLiteral(", DI ") +
                       cellText(*mates.source, b, RankColumn::DI);
            }
            cells << QString::number(shown.size()) + u'|' + best;
        }
        return cells;
    }

    // Looks the two columns up in the model's own list, so the test doesn't depend on where they
    // stand.
    static QStringList shownCells(const BestMatesWindow& w) {
        const auto& columns = w.model()->columns();
        const auto at = [&](RankColumn c) {
            return int(std::find(columns.begin(), columns.end(), c) - columns.begin());
        };
        QStringList cells;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            cells << w.model()->index(r, at(RankColumn::DaughterMatesInBand)).data().toString() +
                         u'|' + w.model()->index(r, at(RankColumn::DaughterBest)).data().toString();
        return cells;
    }
};

// Follows the two columns through being shown, a band set, cleared and set again, and a sort.
// After each change of the band the cells must match a ranking done afresh.
TEST_F(BestMatesDaughtersTest, TheColumnsFollowTheBand) {
    auto w = open();
    w->rankForId(1);
    ASSERT_EQ(w->model()->rowCount(), 5);
    const auto& columns = w->model()->columns();
    const int best =
        int(std::find(columns.begin(), columns.end(), RankColumn::DaughterBest) - columns.begin());
    // A column that is missing would give a position equal to the size, which is no section to ask
    // the header about.
    ASSERT_LT(best, int(columns.size()));
    // Shown when asked for, and kept so in the settings.
    ASSERT_NE(w->daughterColumnsBox(), nullptr);
    EXPECT_FALSE(w->daughterColumnsBox()->isChecked());
    EXPECT_TRUE(w->table()->horizontalHeader()->isSectionHidden(best));
    QTest::mouseClick(w->daughterColumnsBox(), Qt::LeftButton);
    EXPECT_FALSE(w->table()->horizontalHeader()->isSectionHidden(best));
    // The first window is still open here, so the tick must have been stored at the click and not
    // on closing.
    EXPECT_TRUE(open()->daughterColumnsBox()->isChecked());
    EXPECT_EQ(shownCells(*w), expectedCells(*w, mare()));
    // DI 2.00 or less: the daughters by DELTA, ECHO and CHARLIE have 5, 3 and 3 mates in it.
    w->filterBox(1)->setText(QStringLiteral("2"));
    // The band works twice: it drops the rows of ALPHA and BRAVO, and it limits which mates count
    // for the daughters that remain.
    ASSERT_EQ(w->model()->rowCount(), 3);
    const QStringList inBand = shownCells(*w);
    EXPECT_EQ(inBand, expectedCells(*w, mare()));
    // Written out because expectedCells calls the program's own ranking functions and would share
    // an error made in them.
    EXPECT_EQ(inBand, (QStringList{"5|ECHO: CD 0.08, DI 1.00", "3|DELTA: CD -0.18, DI 0.57",
                                   "3|DELTA: CD 0.00, DI 0.69"}));
    // The band cleared: counted again for any figures.
    w->filterBox(1)->clear();
    ASSERT_EQ(w->model()->rowCount(), 5);
    EXPECT_EQ(shownCells(*w), expectedCells(*w, mare()));
    // The same band must give the same cells again, whatever was counted in between.
    w->filterBox(1)->setText(QStringLiteral("2"));
    EXPECT_EQ(shownCells(*w), inBand);

    // Sorted by the count, most first.
    const int count =
        int(std::find(columns.begin(), columns.end(), RankColumn::DaughterMatesInBand) -
            columns.begin());
    w->model()->sort(count, Qt::DescendingOrder);
    std::vector<int> counts;
    // Takes the part before the bar as a number, since as text "10" would sort before "5".
    for (const QString& cells : shownCells(*w)) counts.push_back(cells.section(u'|', 0, 0).toInt());
    ASSERT_FALSE(counts.empty());
    // Read from the last row up the counts must not fall, which lets equal ones such as 3 and 3
    // stand together.
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
    EXPECT_TRUE(w->hintLabel()->text().startsWith(
        QStringLiteral("Sorted by Daughter: mates in band, highest first")))
        << w->hintLabel()->text().toStdString();
}

// Compares the plot with the model's rows, each point written as index, CD and DI. The order
// counts too, so both lists are gathered in the order the rows are shown.
TEST_F(BestMatesDaughtersTest, ThePlotShowsTheFoalsOrTheDaughtersBestFoals) {
    auto w = open();
    w->rankForId(1);
    ASSERT_NE(w->dotsChoice(), nullptr);
    const auto points = [&] {
        QStringList texts;
        for (const DosagePlot::Point& p : w->plot()->points())
            texts << QStringLiteral("%1 %2 %3").arg(p.index).arg(p.cd).arg(p.di);
        return texts;
    };
    QStringList foals, daughters;
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        const RankingRow& row = w->model()->shownRow(r);
        foals << QStringLiteral("%1 %2 %3").arg(row.index).arg(row.cd).arg(row.di);
        // Not counted while neither the columns nor the plot show them.
        EXPECT_EQ(w->model()->source()->daughterOf(row), nullptr);
    }
    EXPECT_EQ(points(), foals);
    // Entry 1 plots the daughters' best foals. The columns stay unticked in this test, so this
    // choice alone must get the daughters counted.
    w->dotsChoice()->setCurrentIndex(1);
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        const RankingRow& row = w->model()->shownRow(r);
        const DaughterFigures* d = w->model()->source()->daughterOf(row);
        ASSERT_NE(d, nullptr);
        // A daughter without a best mate has -1 here and no point, so this list may be shorter
        // than the rows.
        if (d->best >= 0)
            daughters << QStringLiteral("%1 %2 %3").arg(row.index).arg(d->bestCd).arg(d->bestDi);
    }
    EXPECT_EQ(points(), daughters);
    // Without this difference the test would pass even if the choice changed nothing.
    EXPECT_NE(daughters, foals);
    w->dotsChoice()->setCurrentIndex(0);
    EXPECT_EQ(points(), foals);
}

TEST_F(BestMatesDaughtersTest, CtrlDOpensTheBestMatesOfTheRowsDaughter) {
    auto w = open();
    w->rankForId(1);
    // ECHO's row: his daughter out of mare 1 has the sire line ECHO, ALPHA, ALPHA.
    int echo = -1;
    // In a ranking of stallions the foal's sire is the candidate himself, so the Sire column finds
    // his row.
    for (int r = 0; r < w->model()->rowCount(); ++r)
        if (w->model()->text(w->model()->shownRow(r), RankColumn::Sire) == QStringLiteral("ECHO"))
            echo = r;
    ASSERT_GE(echo, 0);
    w->table()->setFocus();
    w->table()->setCurrentIndex(w->model()->index(echo, 0));
    QTest::keyClick(w->table(), Qt::Key_D, Qt::ControlModifier);
    // Found among the window's children, so the daughter's window is destroyed with w and this
    // pointer must not outlive it.
    auto* daughter = w->findChild<BestMatesWindow*>(QStringLiteral("DaughterBestMates"));
    ASSERT_NE(daughter, nullptr);
    WAIT_UNTIL(daughter->isVisible());
    EXPECT_EQ(daughter->windowTitle(),
              QStringLiteral("Best mates for Daughter of ECHO and NAME 1"));
    EXPECT_EQ(daughter->subjectLabel()->text(),
              QStringLiteral("Mates for Daughter of ECHO and NAME 1 (sire ECHO, dam-sire ALPHA)"));
    // The daughter is made up from two parents and has no ID to show.
    EXPECT_EQ(daughter->idBox()->text(), QString());

    // Her rows are the stallions of the list with her side, each as the main window computes it.
    daughter->model()->sort(-1);
    const auto list = sires();
    ASSERT_EQ(daughter->model()->rowCount(), int(list->size()));
    for (int r = 0; r < daughter->model()->rowCount(); ++r) {
        const RankingRow& row = daughter->model()->shownRow(r);
        // Row r is stallion r because the sort above put the rows back in the list's order.
        const SireListRecord& mate = (*list)[size_t(r)];
        // The third, sixth and seventh names are her side: her sire ECHO, his sire ALPHA, and
        // ALPHA again as her dam's sire. For the mate DELTA the line is DELTA, ECHO, ECHO,
        // FOXTROT, ALPHA, ALPHA, ALPHA.
        const AncestorNames line = {mate.name,
                                    mate.sire,
                                    QStringLiteral("ECHO"),
                                    mate.siresSire,
                                    mate.damSire,
                                    QStringLiteral("ALPHA"),
                                    QStringLiteral("ALPHA")};
        EXPECT_EQ(daughter->model()->source()->line(row), line) << r;
        // Worked out from the names alone, the ten figures must equal those the window holds for
        // the row.
        const LineFigures f = computeFigures(chef, line);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(daughter->model()->source()->figures(row)[i], f.figures[i]) << r;
    }
    // Opening a row hands the grand-foal's seven names to the same open handler.
    daughter->table()->setCurrentIndex(daughter->model()->index(1, 0));
    daughter->openCurrent();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][0], QStringLiteral("DELTA"));
    EXPECT_EQ(opened[0][2], QStringLiteral("ECHO"));
    EXPECT_EQ(opened[0][6], QStringLiteral("ALPHA"));

    // Her own daughters' columns, and again for another row: the one window shows the new one.
    QTest::mouseClick(daughter->daughterColumnsBox(), Qt::LeftButton);
    // Number 2 of the list is ECHO, so the dam in this check is his daughter, and the cells lie
    // one generation further on than in the main window.
    EXPECT_EQ(shownCells(*daughter), expectedCells(*daughter, daughterRecord((*list)[2], mare())));
    w->table()->setCurrentIndex(w->model()->index(0, 0));
    // The same pointer comes back: the open window is given the new daughter, here by ALPHA in row
    // 0, and no second one is made.
    EXPECT_EQ(w->openDaughter(), daughter);
    EXPECT_EQ(daughter->windowTitle(),
              QStringLiteral("Best mates for Daughter of ALPHA and NAME 1"));
}

}  // namespace
