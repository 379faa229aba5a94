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
    void setChart(const QStringList& names) {
        for (int k = 0; k < 7; ++k) window->setChartText(k + 3, names[k]);
    }
    // The 45 cells as the window shows them, "|" between cells.
    std::string cells(int from, int to) {
        QStringList texts;
        for (int i = from; i <= to; ++i) texts << window->pt(i)->text();
        return texts.join(QLatin1Char('|')).toStdString();
    }
    AppData data;
    std::unique_ptr<MainForm> window;
};

TEST_F(DosageWindowTest, WorkedExampleOne) {
    setChart({"ALPHA (GB)", "BRAVO", "GOLF (IRE)", "CHARLIE  (USA)", "DELTA", "Echo", "ECHO (FR)"});
    window->showdosage();
    EXPECT_EQ(cells(0, 4), "8||||");
    EXPECT_EQ(cells(5, 9), "|2|2||");
    EXPECT_EQ(cells(10, 14), "||||");
    EXPECT_EQ(cells(15, 19), "1|1|||");
    EXPECT_EQ(cells(20, 24), "|||2|");
    EXPECT_EQ(cells(25, 29), "||||");
    EXPECT_EQ(cells(30, 34), "||1||1");
    // Profile, total, CD, DI, Speed, Stamina.
    EXPECT_EQ(cells(35, 44), "9|3|3|2|1| 18| 0.94| 3.00| 13.5|  4.5");
}

TEST_F(DosageWindowTest, WorkedExampleTwo) {
    setChart({"DELTA", "ECHO", "DELTA (GB)", "ECHO", "ALPHA", "DELTA", "BRAVO"});
    window->showdosage();
    EXPECT_EQ(cells(0, 4), "|||8|");
    EXPECT_EQ(cells(5, 9), "||2||2");
    EXPECT_EQ(cells(10, 14), "|||4|");
    EXPECT_EQ(cells(15, 19), "||1||1");
    EXPECT_EQ(cells(20, 24), "2||||");
    EXPECT_EQ(cells(25, 29), "|||2|");
    EXPECT_EQ(cells(30, 34), "|1|1||");
    EXPECT_EQ(cells(35, 44), "2|1|4|14|3| 24|-0.62| 0.26|  5.0| 19.0");
}

TEST_F(DosageWindowTest, EmptyChartShowsMarkersCutToFive) {
    setChart({"", "", "", "", "", "", ""});
    window->showdosage();
    EXPECT_EQ(cells(0, 34), std::string(34, '|'));
    EXPECT_EQ(cells(35, 44), "0|0|0|0|0| 0|   --|   --|  0.0|  0.0");
}

TEST_F(DosageWindowTest, IdTooLargeClearsAndComputesNothing) {
    setChart({"ALPHA", "BRAVO", "", "", "", "", ""});
    window->setChartText(2, QStringLiteral("Horse"));
    window->ageSex()->setText(QStringLiteral(" 3yo Colt"));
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
        EXPECT_EQ(cells(35, 44), "8|0|0|0|0| 8| 2.00|  INF|  8.0|  0.0");
        EXPECT_EQ(window->chartText(3).toStdString(), "ALPHA");
    }
}

}  // namespace
