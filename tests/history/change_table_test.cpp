#include "history/change_table.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>

#include "dosage/dosage.h"
#include "dosage/pedigree_text.h"

namespace {

// A new foal as a kept list line holds it: B, I, C, S, P, total, cd, di, diExact, cdExact.
ExportChange newFoal(qint32 id, const QString& name, const QString& sire, QStringList figures) {
    ExportChange c;
    c.change = QStringLiteral("new");
    c.id = id;
    c.name = name;
    c.age = QStringLiteral("2");
    c.sex = QStringLiteral("Filly");
    c.sire = sire;
    c.damSire = QStringLiteral("DAM SIRE");
    c.figures = std::move(figures);
    return c;
}

ExportChange other(const char* change, qint32 id, const QString& name, const QString& was = {}) {
    ExportChange c;
    c.change = QLatin1String(change);
    c.id = id;
    c.name = name;
    c.was = was;
    return c;
}

// Three foals: a middling one, one without stamina (DI inf) and one without points (CD and DI
// "--").
std::vector<ExportChange> threeFoals() {
    return {newFoal(30, QStringLiteral("beta"), QStringLiteral("ZED"),
                    {"4", "2", "2", "2", "0", "10", "0.60", "2.33", "2.3333", "0.6000"}),
            newFoal(10, QStringLiteral("Alpha"), QStringLiteral("YORICK"),
                    {"8", "0", "0", "0", "0", "8", "2.00", "INF", "inf", "2.0000"}),
            newFoal(20, QStringLiteral("gamma"), QStringLiteral("XAVIER"),
                    {"0", "0", "0", "0", "0", "0", "--", "--", "", ""})};
}

const std::vector<int> kAllThree{0, 1, 2};

QList<qint32> idsAt(const std::vector<ExportChange>& changes, const std::vector<int>& indices) {
    QList<qint32> ids;
    for (const int i : indices) ids << changes[std::size_t(i)].id;
    return ids;
}

}  // namespace

// A list splits into its kinds in the list's order; "stopped" lines become the window's notes.
TEST(ChangeTable, SplitsAListByKind) {
    const ChangeTable table = changeTableOf(
        {newFoal(5, "N", "S", {"1", "0", "0", "0", "0", "1", "2.00", "INF", "inf", "2.0000"}),
         other("gone", 3, "G"), other("changed", 4, "C", "name: OLD"),
         other("stopped", 0, {}, "file3, line 9: a record ends early"), other("gone", 7, "H")});
    EXPECT_EQ(table.of(ChangeKind::New), std::vector<int>{0});
    EXPECT_EQ(table.of(ChangeKind::Gone), (std::vector<int>{1, 4}));
    EXPECT_EQ(table.of(ChangeKind::Changed), std::vector<int>{2});
    EXPECT_EQ(changeCellText(table.changes[2], ChangeColumn::Was), QStringLiteral("name: OLD"));
    EXPECT_EQ(table.stops, QStringList{"file3, line 9: a record ends early"});
    EXPECT_EQ(profileOfChange(table.changes[0]), (Profile{1, 0, 0, 0, 0}));
    EXPECT_FALSE(profileOfChange(table.changes[1]));
    EXPECT_FALSE(exactOfChange(table.changes[1]).cd);
    // Each tab's caption is its kind as the lines name it.
    QStringList captions;
    for (const ChangeKind kind : kChangeKinds) captions << kindCaption(kind);
    EXPECT_EQ(captions, QStringList({"New", "Gone", "Changed"}));
}

// The cells of a new foal: the list's texts, Speed and Stamina as the main window makes them.
TEST(ChangeTable, CellsOfANewFoal) {
    const std::vector<ExportChange> rows = threeFoals();
    const struct {
        int row;
        ChangeColumn column;
        const char* text;
    } cases[] = {
        {0, ChangeColumn::Id, "30"},     {0, ChangeColumn::Name, "beta"},
        {0, ChangeColumn::B, "4"},       {0, ChangeColumn::Total, "10"},
        {0, ChangeColumn::CD, "0.60"},   {0, ChangeColumn::DI, "2.33"},
        {0, ChangeColumn::Speed, "7.0"}, {0, ChangeColumn::Stamina, "3.0"},
        {1, ChangeColumn::DI, "INF"},    {1, ChangeColumn::Stamina, "0.0"},
        {2, ChangeColumn::CD, "--"},     {2, ChangeColumn::Speed, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(changeColumnHeading(c.column).toStdString());
        EXPECT_EQ(changeCellText(rows[std::size_t(c.row)], c.column), QLatin1String(c.text));
    }
}

// Speed and Stamina come from the profile alone: for any grid they equal the main window's
// figures of that grid.
TEST(ChangeTable, SpeedAndStaminaEqualTheMainWindowsFigures) {
    QRandomGenerator random(7);
    for (int n = 0; n < 300; ++n) {
        DosageGrid grid;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (random.bounded(3) == 0)
                    grid[std::size_t(5 * r + c)] =
                        QString::number(random.bounded(1, 9) * kAncestorWeights[r]);
        const Profile profile = profileOf(grid);
        ExportChange row;
        row.change = QStringLiteral("new");
        for (const qint64 points : profile) row.figures << QString::number(points);
        row.figures << QStringList(5);  // total, the CD and DI texts and exact values
        const DosageFigures figures = dosageFigures(grid);
        EXPECT_EQ(changeCellText(row, ChangeColumn::Speed), figureText(figures[8])) << n;
        EXPECT_EQ(changeCellText(row, ChangeColumn::Stamina), figureText(figures[9])) << n;
    }
}

// Numbers sort as numbers on the exact figures, "--" last in both orders; names without regard
// to case; no column keeps the list's order.
TEST(ChangeTable, SortsAsTheBestMatesTableDoes) {
    const std::vector<ExportChange> rows = threeFoals();
    const struct {
        std::optional<ChangeColumn> column;
        Qt::SortOrder order;
        QList<qint32> ids;
    } cases[] = {
        {std::nullopt, Qt::AscendingOrder, {30, 10, 20}},
        {ChangeColumn::Id, Qt::AscendingOrder, {10, 20, 30}},
        {ChangeColumn::Name, Qt::AscendingOrder, {10, 30, 20}},
        {ChangeColumn::Name, Qt::DescendingOrder, {20, 30, 10}},
        {ChangeColumn::CD, Qt::AscendingOrder, {30, 10, 20}},
        {ChangeColumn::CD, Qt::DescendingOrder, {10, 30, 20}},
        {ChangeColumn::DI, Qt::DescendingOrder, {10, 30, 20}},
        {ChangeColumn::DI, Qt::AscendingOrder, {30, 10, 20}},
        {ChangeColumn::Total, Qt::AscendingOrder, {20, 10, 30}},
        {ChangeColumn::Sire, Qt::AscendingOrder, {20, 10, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.column ? changeColumnHeading(*c.column) : QStringLiteral("none")).toStdString() +
            (c.order == Qt::AscendingOrder ? " up" : " down"));
        EXPECT_EQ(idsAt(rows, arrangeChanges(rows, kAllThree, {}, c.column, c.order)), c.ids);
    }
}

// The name filter looks at the horse, its sire and its dam-sire; the band at a new foal's exact
// figures (a foal without them is outside any band with an end).
TEST(ChangeTable, FiltersByNameAndBand) {
    const std::vector<ExportChange> rows = threeFoals();
    const struct {
        QString text;
        std::optional<Band> band;
        QList<qint32> ids;
    } cases[] = {
        {QStringLiteral("ALP"), std::nullopt, {10}},
        {QStringLiteral("yor"), std::nullopt, {10}},
        {QStringLiteral("dam s"), std::nullopt, {30, 10, 20}},
        {QStringLiteral("nobody"), std::nullopt, {}},
        {{}, classicBand(), {30}},
        {{}, Band{{}, {1.0, std::nullopt}}, {10}},
        {QStringLiteral("a"), Band{}, {30, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(idsAt(rows, arrangeChanges(rows, kAllThree, {c.text, c.band}, std::nullopt,
                                             Qt::AscendingOrder)),
                  c.ids);
    }
    // Gone and changed horses have no figures: the band leaves them shown.
    const std::vector<ExportChange> gone{other("gone", 4, "G")};
    EXPECT_EQ(
        arrangeChanges(gone, {0}, {{}, classicBand()}, std::nullopt, Qt::AscendingOrder).size(),
        1u);
}

// CSV and the clipboard's text give the columns of the tab under their headings.
TEST(ChangeTable, CsvAndTsvOfTheShownRows) {
    const std::vector<ExportChange> rows{
        other("changed", 4, "SMITH, \"JR\"", "name: SMITH; sire: A\tB")};
    const std::vector<ChangeColumn> columns{ChangeColumn::Id, ChangeColumn::Name,
                                            ChangeColumn::Was};
    EXPECT_EQ(changesCsv(rows, {0}, columns),
              QStringLiteral("ID,Name,Was\r\n4,\"SMITH, \"\"JR\"\"\",name: SMITH; sire: A\tB\r\n"));
    EXPECT_EQ(changesTsv(rows, {0}, columns),
              QStringLiteral("ID\tName\tWas\n4\tSMITH, \"JR\"\tname: SMITH; sire: A B\n"));
    EXPECT_EQ(changeColumns(ChangeKind::Changed).back(), ChangeColumn::Was);
    EXPECT_EQ(changeColumns(ChangeKind::New).size(), 16u);
    EXPECT_EQ(changeColumns(ChangeKind::Gone).size(), 6u);
}
