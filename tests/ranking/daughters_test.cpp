#include "ranking/daughters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "dosage/duplicates.h"
#include "ranking/ranking_table.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/test_support.h"

namespace {

std::string show(const QString& text) { return '"' + text.toStdString() + '"'; }

// The brute force over every pair: for each mate S2 of the daughter, the seven names the main
// window shows when S2, S1 and the mare's sire are typed as sire, dam-sire and dam's dam-sire
// (the sire list file completing the rest), and its own computation of them.
struct BruteForce {
    int matesInBand = 0;
    int best = -1;
    double bestCd = 0;
};

AncestorNames typedLine(const QString& listPath, const SireListRecord& mate,
                        const SireListRecord& sire, const DamSide& mare) {
    const CompletedSires c = fillSires(listPath, mate.name, sire.name);
    return {mate.name, c.text4, sire.name, c.text6, c.text7, c.text8, mare.sire};
}

BruteForce bruteForce(const ChefTable& table, const QString& listPath,
                      const std::vector<SireListRecord>& list, const SireListRecord& sire,
                      const DamSide& mare, const DaughterRule& rule) {
    BruteForce found;
    double bestDistance = 0;
    bool bestHasCd = false;
    for (std::size_t s = 0; s < list.size(); ++s) {
        const AncestorNames line = typedLine(listPath, list[s], sire, mare);
        const LineFigures f = computeFigures(table, line);
        if (!rule.band.contains(f.exact)) continue;
        if (rule.noCloseDuplicates && hasDuplicateCloserThan3x3(duplicatedAncestors(line)))
            continue;
        ++found.matesInBand;
        const bool hasCd = f.exact.cd.has_value();
        const double distance = hasCd ? std::abs(*f.exact.cd - rule.referenceCd) : 0;
        const bool better = found.best < 0 || (hasCd && !bestHasCd) ||
                            (hasCd == bestHasCd && distance < bestDistance);
        if (!better) continue;
        found.best = int(s);
        bestDistance = distance;
        bestHasCd = hasCd;
        found.bestCd = f.exact.cd.value_or(0);
    }
    return found;
}

void writeSireList(const QString& path, const std::vector<SireListRecord>& list) {
    QByteArray bytes;
    for (const SireListRecord& s : list)
        bytes += '"' + s.name.toLatin1() + "\",\"" + s.sire.toLatin1() + "\",\"" +
                 s.damSire.toLatin1() + "\",\"" + s.siresSire.toLatin1() + "\"\r\n";
    writeFile(path, bytes);
}

// The small list of the fixed cases, with the example table (ALPHA B2, BRAVO I1 C1, CHARLIE B1
// I1, DELTA S2, ECHO C1 P1). The daughter of ECHO (no sire) and a mare by DELTA brings C2 S2 P2:
//   ALPHA:        B8 C2 S2 P2, CD 0.7143, DI 1.80
//   DELTA (IRE):  C2 S10 P2, CD -1.00, DI 0.0769, DELTA 1x3
//   CHARLIE:      by a sire's sire DELTA, B4 I4 C2 S4 P2, CD 0.25, DI 1.2857, DELTA 3x3
//   BRAVO:        by a dam-sire ECHO, I4 C7 S2 P3, CD -0.25, DI 0.8824, ECHO 3x2
std::vector<SireListRecord> fixedList() {
    return {
        {QStringLiteral("ALPHA"), {}, {}, {}},
        {QStringLiteral("DELTA (IRE)"), {}, {}, {}},
        {QStringLiteral("CHARLIE"), {}, {}, QStringLiteral("DELTA")},
        {QStringLiteral("BRAVO"), {}, QStringLiteral("ECHO"), {}},
        {QStringLiteral("ECHO"), {}, {}, {}},
        {QStringLiteral("ECHO (GB)"), QStringLiteral("ECHO"), {}, {}},
    };
}

TEST(DaughterRecord, IsAFillyByTheStallionOutOfTheMaresSireLine) {
    BreedingRecord mare;
    mare.id = 77;
    mare.name = QStringLiteral("MARE");
    mare.sire = QStringLiteral("HER SIRE");
    mare.siresSire = QStringLiteral("HER SIRES SIRE");
    mare.damSire = QStringLiteral("HER DAM SIRE");
    const SireListRecord sire{QStringLiteral("STALLION"), QStringLiteral("HIS SIRE"),
                              QStringLiteral("HIS DAM SIRE"), QStringLiteral("HIS SIRES SIRE")};
    const BreedingRecord daughter = daughterRecord(sire, mare);
    EXPECT_EQ(daughter.id, 0);
    EXPECT_EQ(daughter.name, QStringLiteral("Daughter of STALLION and MARE"));
    EXPECT_EQ(daughter.sex, QStringLiteral("Filly"));
    EXPECT_EQ(daughter.sire, QStringLiteral("STALLION"));
    EXPECT_EQ(daughter.siresSire, QStringLiteral("HIS SIRE"));
    EXPECT_EQ(daughter.damSire, QStringLiteral("HER SIRE"));

    // Her foal by a mate: the mate's side, then S1, S1's sire and the mare's sire.
    const SireListRecord mate{QStringLiteral("MATE"), QStringLiteral("MATES SIRE"),
                              QStringLiteral("MATES DAM SIRE"), QStringLiteral("MATES SIRES SIRE")};
    const AncestorNames line = foalLine(mate, damSideOf(daughter));
    const char* const expected[7] = {"MATE",           "MATES SIRE", "STALLION", "MATES SIRES SIRE",
                                     "MATES DAM SIRE", "HIS SIRE",   "HER SIRE"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(show(line[k]), show(QString::fromLatin1(expected[k]))) << "Text" << k + 3;
}

TEST(DaughterCounter, CountsAndChoosesAsTheTableKeepsAndOrders) {
    const ChefTable table = exampleTable();
    const std::vector<SireListRecord> list = fixedList();
    DamSide mare{QStringLiteral("DELTA"), {}, {}};
    const SireListRecord echo = list[4];
    const SireListRecord echoByEcho = list[5];  // a daughter with ECHO 2x3 in herself
    // The six stallions as her mates: the four above, then ECHO (C6 S2 P6, ECHO 1x2) and ECHO (GB)
    // by ECHO (C8 S2 P8, ECHO 1x2x2), both CD -1.00.
    struct Case {
        const char* sire;
        const char* band;
        bool noCloseDuplicates;
        std::optional<double> targetCd;
        int matesInBand;
        const char* best;  // "" for none
    } cases[] = {
        // Open: every foal; nearest CD 0 is CHARLIE (0.25) before BRAVO (-0.25), first in list.
        {"ECHO", "DI:-,CD:-", false, {}, 6, "CHARLIE"},
        {"ECHO", "DI:-,CD:-", true, {}, 2, "CHARLIE"},
        // The target instead of the band's middle.
        {"ECHO", "DI:-,CD:-", false, -1.0, 6, "DELTA (IRE)"},
        {"ECHO", "DI:-,CD:-", true, -1.0, 2, "CHARLIE"},
        // A lower CD end equal to a foal's CD keeps it; the middle (0.25 + 2) / 2 is nearer ALPHA.
        {"ECHO", "CD:0.25-", false, {}, 2, "ALPHA"},
        {"ECHO", "CD:0.26-", false, {}, 1, "ALPHA"},
        // An upper DI end equal to ALPHA's 1.80 keeps him; just below, not.
        {"ECHO", "DI:-1.8,CD:0.5-", false, {}, 1, "ALPHA"},
        {"ECHO", "DI:-1.79,CD:0.5-", false, {}, 0, ""},
        {"ECHO", "DI:2-", false, {}, 0, ""},
        // A daughter who has a close duplicate in herself has no mate without one.
        {"ECHO (GB)", "DI:-,CD:-", true, {}, 0, ""},
    };
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("sirelist.txt"));
    writeSireList(listPath, list);
    DaughterCounter counter(table, list);
    for (const Case& c : cases) {
        const BandParse band = parseBand(QString::fromLatin1(c.band));
        ASSERT_TRUE(band.error.isEmpty()) << c.band;
        const DaughterRule rule = daughterRuleOf(band.band, c.noCloseDuplicates, c.targetCd);
        const SireListRecord& sire = QString::fromLatin1(c.sire) == echo.name ? echo : echoByEcho;
        const std::string what = std::string(c.sire) + " " + c.band +
                                 (c.noCloseDuplicates ? " no close duplicates" : "") +
                                 (c.targetCd ? " target " + std::to_string(*c.targetCd) : "");
        const DaughterFigures f = counter.daughterBy(sire, mare, rule);
        EXPECT_EQ(f.matesInBand, c.matesInBand) << what;
        EXPECT_EQ(show(f.best < 0 ? QString() : list[size_t(f.best)].name),
                  show(QString::fromLatin1(c.best)))
            << what;
        const BruteForce brute = bruteForce(table, listPath, list, sire, mare, rule);
        EXPECT_EQ(f.matesInBand, brute.matesInBand) << what;
        EXPECT_EQ(f.best, brute.best) << what;
    }
}

TEST(DaughterColumns, ShowTheCountAndTheBestWithItsFoalsFigures) {
    const ChefTable table = exampleTable();
    const auto list = std::make_shared<const std::vector<SireListRecord>>(fixedList());
    BreedingRecord mare;
    mare.name = QStringLiteral("MARE");
    mare.sire = QStringLiteral("DELTA");
    Ranking ranking = rankStallions(table, list, mare);
    const RankingRow& echo = ranking.rows[4];
    // No daughters set: empty cells that sort last.
    for (RankColumn c :
         {RankColumn::DaughterMatesInBand, RankColumn::DaughterBest, RankColumn::DaughterBestName,
          RankColumn::DaughterBestCd, RankColumn::DaughterBestDi}) {
        EXPECT_EQ(cellText(*ranking.source, echo, c), QString()) << columnHeading(c).toStdString();
        EXPECT_EQ(sortKey(*ranking.source, echo, c), std::nullopt);
    }
    DaughterCounter counter(table, *list);
    const auto daughters = std::make_shared<const std::vector<DaughterFigures>>(
        counter.daughters(damSideOf(mare), daughterRuleOf(Band{}, false)));
    ranking.source->setDaughters(daughters, list);
    struct Case {
        RankColumn column;
        const char* heading;
        const char* text;
    } cases[] = {
        {RankColumn::DaughterMatesInBand, "Daughter: mates in band", "6"},
        // The DI cut to two decimals as the main window shows it (1.2857).
        {RankColumn::DaughterBest, "Daughter: best", "CHARLIE: CD 0.25, DI 1.28"},
        {RankColumn::DaughterBestName, "daughterBest", "CHARLIE"},
        {RankColumn::DaughterBestCd, "daughterBestCd", "0.25"},
        {RankColumn::DaughterBestDi, "daughterBestDi", "1.28"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(columnHeading(c.column), QString::fromLatin1(c.heading));
        EXPECT_EQ(cellText(*ranking.source, echo, c.column), QString::fromLatin1(c.text))
            << c.heading;
    }
    EXPECT_EQ(sortKey(*ranking.source, echo, RankColumn::DaughterMatesInBand), 6.0);
    EXPECT_EQ(sortKey(*ranking.source, echo, RankColumn::DaughterBestCd), 0.25);
    EXPECT_EQ(sortKey(*ranking.source, echo, RankColumn::DaughterBestDi), 18.0 / 14.0);

    // Sorted by the count, most first: equal counts keep the list order.
    const auto counted = std::make_shared<const std::vector<DaughterFigures>>(counter.daughters(
        damSideOf(mare), daughterRuleOf(parseBand(QStringLiteral("CD:0-")).band, false)));
    ranking.source->setDaughters(counted, list);
    std::vector<int> expected(list->size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = int(i);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return (*counted)[size_t(a)].matesInBand > (*counted)[size_t(b)].matesInBand;
    });
    ASSERT_NE(counted->front().matesInBand, counted->back().matesInBand);
    EXPECT_EQ(arrangeRows(*ranking.source, ranking.rows, RankingFilter{},
                          RankColumn::DaughterMatesInBand, Qt::DescendingOrder),
              expected);
}

// Stallions of equal shares are counted together: the first of them is the best of his share,
// and without close duplicates the first without one, which may come after a stallion of
// another share as near the reference.
TEST(DaughterCounter, TakesTheFirstInListOrderAmongEqualFoals) {
    const ChefTable table = exampleTable();
    const std::vector<SireListRecord> list = {
        // ALPHA's B8, CD 2.00, YANKEE 2x3.
        {QStringLiteral("ALPHA (IRE)"), QStringLiteral("YANKEE"), QStringLiteral("YANKEE"), {}},
        // DELTA's S8, CD -1.00: as far from the target 0.50.
        {QStringLiteral("DELTA"), {}, {}, {}},
        {QStringLiteral("ALPHA"), {}, {}, {}},
        {QStringLiteral("ALPHA (GB)"), {}, {}, {}},
    };
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("sirelist.txt"));
    writeSireList(listPath, list);
    const SireListRecord sire{QStringLiteral("ZULU"), {}, {}, {}};
    const DamSide mare{QStringLiteral("YANKEE (FR)"), {}, {}};
    const Band open;
    struct Case {
        bool noCloseDuplicates;
        int matesInBand;
        int best;
    } cases[] = {{false, 4, 0}, {true, 3, 1}};
    for (const Case& c : cases) {
        DaughterCounter counter(table, list);
        const DaughterRule rule = daughterRuleOf(open, c.noCloseDuplicates, 0.5);
        const DaughterFigures f = counter.daughterBy(sire, mare, rule);
        EXPECT_EQ(f.matesInBand, c.matesInBand) << c.noCloseDuplicates;
        EXPECT_EQ(f.best, c.best) << c.noCloseDuplicates;
        const BruteForce brute = bruteForce(table, listPath, list, sire, mare, rule);
        EXPECT_EQ(f.matesInBand, brute.matesInBand) << c.noCloseDuplicates;
        EXPECT_EQ(f.best, brute.best) << c.noCloseDuplicates;
    }
}

// Random sire lists and mares over a few names (some only equal by their search name, some
// empty, some not in the table), random tables and bands.
TEST(DaughterCounter, EqualsTheBruteForceAndTheMainWindowsFiguresOnRandomCases) {
    std::mt19937 random(20270103);
    const QStringList stallionNames = {
        QStringLiteral("ALPHA (IRE)"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE (USA)"),
        QStringLiteral("DELTA"),       QStringLiteral("ECHO"),  QStringLiteral("FOXTROT"),
        QStringLiteral("GOLF"),        QStringLiteral("HOTEL"), QStringLiteral("INDIA"),
        QStringLiteral("JULIET"),      QStringLiteral("KILO"),  QStringLiteral("LIMA")};
    const QStringList ancestors = {QStringLiteral("ALPHA"),
                                   QStringLiteral("BRAVO (GB)"),
                                   QStringLiteral("CHARLIE"),
                                   QStringLiteral("DELTA"),
                                   QStringLiteral("FOXTROT"),
                                   QStringLiteral("HOTEL (FR)"),
                                   QString(),
                                   QStringLiteral("ZULU"),
                                   QStringLiteral("ECHO"),
                                   QStringLiteral("KILO")};
    const QStringList chefNames = {
        QStringLiteral("ALPHA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE"),
        QStringLiteral("DELTA"), QStringLiteral("ECHO"),  QStringLiteral("FOXTROT"),
        QStringLiteral("GOLF"),  QStringLiteral("HOTEL"), QStringLiteral("KILO")};
    const char* const bands[] = {"DI:-,CD:-",     "classic",     "dual",
                                 "DI:1-4,CD:0-1", "CD:-0.5-0.5", "DI:-2"};
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("sirelist.txt"));
    const auto pick = [&](const QStringList& names) {
        return names[int(random() % unsigned(names.size()))];
    };
    for (int round = 0; round < 40; ++round) {
        ChefTable table = exampleTable();
        for (int r = 0; r < chefNames.size(); ++r) {
            table[size_t(r)].name = chefNames[r];
            for (auto& p : table[size_t(r)].points) p = qint16(int(random() % 6) - 1);
        }
        std::vector<SireListRecord> list;
        QStringList names = stallionNames;
        std::shuffle(names.begin(), names.end(), random);
        for (int i = 0; i < 10; ++i)
            list.push_back({names[i], pick(ancestors), pick(ancestors), pick(ancestors)});
        writeSireList(listPath, list);
        BreedingRecord mare;
        mare.name = QStringLiteral("MARE %1").arg(round);
        mare.sire = pick(ancestors);
        mare.siresSire = pick(ancestors);
        mare.damSire = pick(ancestors);
        const BandParse band = parseBand(QString::fromLatin1(bands[round % 6]));
        const bool noClose = round % 2 == 1;
        const std::optional<double> target =
            round % 5 == 4 ? std::optional<double>(double(int(random() % 9) - 4) / 4)
                           : std::nullopt;
        const DaughterRule rule = daughterRuleOf(band.band, noClose, target);
        DaughterCounter counter(table, list);
        const std::vector<DaughterFigures> daughters = counter.daughters(damSideOf(mare), rule);
        ASSERT_EQ(daughters.size(), list.size());
        const auto shared = std::make_shared<const std::vector<SireListRecord>>(list);
        for (std::size_t s1 = 0; s1 < list.size(); ++s1) {
            const std::string what =
                "round " + std::to_string(round) + ", daughter of " + list[s1].name.toStdString();
            const BreedingRecord daughter = daughterRecord(list[s1], mare);
            // Her best mates as the window ranks them equal the typed grand-foals.
            const Ranking ranking = rankStallions(table, shared, daughter);
            for (std::size_t s2 = 0; s2 < list.size(); ++s2) {
                const AncestorNames line = typedLine(listPath, list[s2], list[s1], damSideOf(mare));
                const LineFigures f = computeFigures(table, line);
                const RankingRow& row = ranking.rows[s2];
                ASSERT_EQ(ranking.source->line(row), line) << what << " by " << s2;
                for (int i = 0; i < 10; ++i)
                    ASSERT_EQ(show(ranking.source->figures(row)[i]), show(f.figures[i]))
                        << what << " by " << s2 << ", PT(" << 35 + i << ")";
                ASSERT_EQ(row.exact().cd, f.exact.cd) << what;
                ASSERT_EQ(row.exact().di, f.exact.di) << what;
                ASSERT_EQ(row.hasDuplicateCloserThan3x3(),
                          hasDuplicateCloserThan3x3(duplicatedAncestors(line)))
                    << what;
            }
            // The count against every pair, the best against the window's best first.
            const BruteForce brute =
                bruteForce(table, listPath, list, list[s1], damSideOf(mare), rule);
            const DaughterFigures& d = daughters[s1];
            ASSERT_EQ(d.matesInBand, brute.matesInBand) << what;
            ASSERT_EQ(d.best, brute.best) << what;
            RankingFilter filter;
            filter.band = band.band;
            filter.noCloseDuplicates = noClose;
            const std::vector<int> shown =
                arrangeBestFirst(*ranking.source, ranking.rows, filter, rule.referenceCd);
            ASSERT_EQ(int(shown.size()), d.matesInBand) << what;
            ASSERT_EQ(shown.empty() ? -1 : shown.front(), d.best) << what;
            if (d.best < 0) continue;
            const RankingRow& best = ranking.rows[size_t(d.best)];
            EXPECT_EQ(d.bestPoints, best.points) << what;
            EXPECT_EQ(d.bestRow().exact().cd, best.exact().cd) << what;
            EXPECT_EQ(d.bestRow().exact().di, best.exact().di) << what;
            // daughterBy gives the same as the list's own daughters.
            const DaughterFigures by = counter.daughterBy(list[s1], damSideOf(mare), rule);
            EXPECT_EQ(by.matesInBand, d.matesInBand) << what;
            EXPECT_EQ(by.best, d.best) << what;
        }
    }
}

}  // namespace
