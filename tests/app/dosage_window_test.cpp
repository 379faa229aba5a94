/*
 * Checks the figures that showdosage computes from the seven ancestor names in the window's chart
 * boxes. A test fills the boxes, calls showdosage and compares the 45 cells as text: five columns
 * for each of seven ancestors, then five column sums and five figures. An exact text in the
 * indicator makes the same call clear the chart instead of computing.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "tests/app/app_fixture.h"

namespace {

class DosageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeAll();
        window = data.start();
        ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
    }
    // The first name goes to Text3 and the last to Text9, so names must hold at least seven
    // entries.
    void setChart(const QStringList& names) {
        for (int k = 0; k < 7; ++k) window->setChartText(k + 3, names[k]);
    }
    // The 45 cells as the window shows them, "|" between cells.
    std::string cells(int from, int to) {
        QStringList texts;
        for (int i = from; i <= to; ++i) texts << window->pt(i)->text();
        return texts.join(QLatin1Char('|')).toStdString();
    }
    // Declared before the window it starts, so the window is destroyed first.
    AppData data;
    StartedApp window;
};

TEST_F(DosageWindowTest, WorkedExamples) {
    struct Example {
        QStringList chart;  // Text3 to Text9
        const char* rows[7];
        const char* figures;  // PT(35) to PT(44)
    };
    // In the first example the columns sum to 9, 3, 3, 2 and 1, 18 in total. Speed is 9 + 3 + 1.5
    // = 13.5, stamina 1.5 + 2 + 1 = 4.5, and their quotient is 3.00. A suffix in brackets does not
    // hinder a match, but "Echo" in mixed case scores nothing.
    const Example examples[] = {
        {{"ALPHA (GB)", "BRAVO", "GOLF (IRE)", "CHARLIE  (USA)", "DELTA", "Echo", "ECHO (FR)"},
         {"8||||", "|2|2||", "||||", "1|1|||", "|||2|", "||||", "||1||1"},
         "9|3|3|2|1| 18| 0.94| 3.00| 13.5|  4.5"},
        {{"DELTA", "ECHO", "DELTA (GB)", "ECHO", "ALPHA", "DELTA", "BRAVO"},
         {"|||8|", "||2||2", "|||4|", "||1||1", "2||||", "|||2|", "|1|1||"},
         "2|1|4|14|3| 24|-0.62| 0.26|  5.0| 19.0"},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.chart.join(QLatin1Char('/')).toStdString());
        // Emptied so that no cell of the previous example can pass for a result of this one.
        for (int i = 0; i < 45; ++i) window->setPT(i, QString());
        setChart(e.chart);
        window->showdosage();
        for (int r = 0; r < 7; ++r) EXPECT_EQ(cells(5 * r, 5 * r + 4), e.rows[r]) << "row " << r;
        EXPECT_EQ(cells(35, 44), e.figures);
    }
}

TEST_F(DosageWindowTest, EmptyChartShowsMarkersCutToFive) {
    setChart({"", "", "", "", "", "", ""});
    window->showdosage();
    // 35 empty cells joined give 34 separators.
    EXPECT_EQ(cells(0, 34), std::string(34, '|'));
    EXPECT_EQ(cells(35, 44), "0|0|0|0|0| 0|   --|   --|  0.0|  0.0");
}

TEST_F(DosageWindowTest, IdTooLargeClearsAndComputesNothing) {
    setChart({"ALPHA", "BRAVO", "", "", "", "", ""});
    window->setChartText(2, QStringLiteral("Horse"));
    window->ageSex()->setText(QStringLiteral(" 3yo Colt"));
    // The x marks show that the stop leaves the old cells alone while the chart texts go.
    for (int i = 0; i < 45; ++i) window->setPT(i, QStringLiteral("x"));
    window->indicator()->setText(QStringLiteral("ID TOO LARGE"));
    window->showdosage();
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(window->chartText(n), QString()) << n;
    EXPECT_EQ(window->ageSex()->text(), QString());
    EXPECT_EQ(window->indicator()->text(), QString());
    for (int i = 0; i < 45; ++i) EXPECT_EQ(window->pt(i)->text().toStdString(), "x") << i;
}

TEST_F(DosageWindowTest, OnlyTheExactSignalStops) {
    for (const char* signal : {"ID TOO LARGE ", "id too large", ""}) {
        SCOPED_TRACE(signal);
        setChart({"ALPHA", "", "", "", "", "", ""});
        for (int i = 0; i < 45; ++i) window->setPT(i, QString());
        window->indicator()->setText(QLatin1String(signal));
        window->showdosage();
        EXPECT_EQ(window->pt(0)->text().toStdString(), "8");
        // Only the first column has points, so the quotient 8 / 0 shows as INF, while the other
        // figure is 2 * 8 / 8 = 2.00.
        EXPECT_EQ(cells(35, 44), "8|0|0|0|0| 8| 2.00|  INF|  8.0|  0.0");
        EXPECT_EQ(window->chartText(3).toStdString(), "ALPHA");
    }
}

}  // namespace
