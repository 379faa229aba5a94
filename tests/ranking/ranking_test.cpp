/*
 * The tests hold the rankings against a plain computation made one row at a time. rankStallions
 * and rankMares return rows together with a source that supplies their names, lines and figure
 * texts; the tests build the line each row should have with foalLine, work it out with
 * computeFigures and pass both to expectSameFigures. Others rank damaged or missing files and
 * check which rows stay and which file and line each problem names. A row means something only
 * with the source of its own ranking, so the two are passed on together.
 */
#include "ranking/ranking.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "breeding/chunk_split.h"
#include "breeding/record_reader.h"
#include "ranking/ranking_table.h"
#include "tests/ranking/demo_folder.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/test_support.h"

namespace {

// The quotes make padding and empty texts visible in a failure message, as in the padded total "
// 22".
std::string show(const QString& text) { return '"' + text.toStdString() + '"'; }

// The row's figure texts (as its source makes them), profile, exact figures and duplicates
// against the row-by-row computation of its line.
void expectSameFigures(const RankingSource& source, const RankingRow& actual,
                       const LineFigures& expected, const AncestorNames& line,
                       const std::string& what) {
    // A failed ASSERT here ends only this function and the calling test goes on, so each message
    // carries what to tell the rows apart.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(show(source.figures(actual)[i]), show(expected.figures[i]))
            << what << ", PT(" << 35 + i << ")";
    ASSERT_EQ(actual.profile(), expected.profile) << what;
    // No tolerance is allowed: both computations must arrive at the same double, not merely at the
    // same text.
    ASSERT_EQ(actual.exact().cd, expected.exact.cd) << what;
    ASSERT_EQ(actual.exact().di, expected.exact.di) << what;
    const std::vector<Duplicate> duplicates = duplicatedAncestors(line);
    ASSERT_EQ(show(cellText(source, actual, RankColumn::Duplicates)),
              show(duplicatesText(duplicates)))
        << what;
    ASSERT_EQ(actual.hasDuplicateCloserThan3x3(), hasDuplicateCloserThan3x3(duplicates)) << what;
    // The key is the closeness of the first duplicate in the list, or no value when the list is
    // empty, so front is reached only when there is one.
    ASSERT_EQ(
        sortKey(source, actual, RankColumn::Duplicates),
        duplicates.empty() ? std::nullopt : std::optional<double>(duplicates.front().closeness()))
        << what;
}

std::string lineText(const AncestorNames& line) {
    std::string text;
    for (const QString& name : line) text += show(name) + " ";
    return text;
}

TEST(FoalLine, TakesTheSireSideFromTheStallionAndTheDamSideFromTheMare) {
    // The mare's ancestors lie one generation further back for her foal, so her sire, sire's sire
    // and dam's sire take places 2, 5 and 6 of the line, and her deeper ancestors fall outside it.
    // The NOT USED texts would appear if a deeper field were taken.
    BreedingRecord mare;
    mare.name = QStringLiteral("MARE");
    mare.sire = QStringLiteral("HER SIRE");
    mare.siresSire = QStringLiteral("HER SIRES SIRE");
    mare.siresDamSire = QStringLiteral("NOT USED 1");
    mare.siresSiresSire = QStringLiteral("NOT USED 2");
    mare.damSire = QStringLiteral("HER DAM SIRE");
    mare.damSiresSire = QStringLiteral("NOT USED 3");
    mare.damsDamSire = QStringLiteral("NOT USED 4");
    // The record holds the dam's sire before the sire's sire, while the line has them the other
    // way round, at places 4 and 3. The different texts show a swap.
    const SireListRecord stallion{QStringLiteral("STALLION"), QStringLiteral("HIS SIRE"),
                                  QStringLiteral("HIS DAM SIRE"), QStringLiteral("HIS SIRES SIRE")};

    const AncestorNames line = foalLine(stallion, damSideOf(mare));
    const char* const expected[7] = {"STALLION",       "HIS SIRE",     "HER SIRE",
                                     "HIS SIRES SIRE", "HIS DAM SIRE", "HER SIRES SIRE",
                                     "HER DAM SIRE"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(show(line[k]), show(QString::fromLatin1(expected[k]))) << "Text" << k + 3;

    // A stallion's own record gives his side in the sire list's form.
    BreedingRecord horse = mare;
    horse.name = QStringLiteral("HORSE");
    // horse is a copy of the mare with another name, so the HER texts are the right ones on his
    // side.
    const SireListRecord side = sireSideOf(horse);
    EXPECT_EQ(side.name, QStringLiteral("HORSE"));
    EXPECT_EQ(side.sire, QStringLiteral("HER SIRE"));
    EXPECT_EQ(side.damSire, QStringLiteral("HER DAM SIRE"));
    EXPECT_EQ(side.siresSire, QStringLiteral("HER SIRES SIRE"));
}

// A table with what makes the search tricky: a name twice (the first row counts), negative and
// zero points (empty cells), a name with a country suffix, large points.
ChefTable trickyTable() {
    // The seed is fixed and the standard lays down the sequence of mt19937, so each run gets the
    // same table.
    ChefTable table(kChefRows);
    std::mt19937 random(7);
    for (int i = 0; i < kChefRows; ++i) {
        table[i].name = QStringLiteral("CHEF %1").arg(i % 150);  // 50 names twice
        // The remainder is 0 to 8, so the points run from -2 to 6. A repeated name gets points of
        // its own, so taking its later row can give other figures.
        for (auto& p : table[i].points) p = static_cast<qint16>(int(random() % 9) - 2);
    }
    table[3].name = QStringLiteral("BIG");
    // 30000 fits a qint16, but a sire's sire counts double, and 60000 is beyond its largest value,
    // 32767. The sums therefore need a wider type than the points.
    table[3].points = {30000, 0, -5, 1, 0};
    table[4].name = QString();  // the empty name: an empty chart box finds it
    table[4].points = {1, 0, 0, 0, 0};
    return table;
}

TEST(FoalCalculator, GivesTheRowByRowTextsOnASample) {
    const ChefTable table = trickyTable();
    QStringList pool;
    // Steps of 7 end at CHEF 154, which is not in the table, as its numbers stop at 149. The names
    // added below vary one name by suffix, spaces and case, so both computations must also agree
    // on what counts as a match.
    for (int i = 0; i < 160; i += 7) pool << QStringLiteral("CHEF %1").arg(i);
    pool << QStringLiteral("CHEF 12 (IRE)") << QStringLiteral("CHEF 12  (GB) (USA)")
         << QStringLiteral("CHEF 12 ") << QStringLiteral("chef 12") << QStringLiteral("BIG")
         << QStringLiteral("UNKNOWN") << QString() << QStringLiteral("(FR)");
    std::mt19937 random(11);
    // One calculator serves all 3,000 lines, so anything it carried over wrongly from an earlier
    // line would show as a difference.
    FoalCalculator calculator(table);
    TextRows rows;
    for (int n = 0; n < 3000; ++n) {
        TextCandidate candidate;
        AncestorNames& line = candidate.line;
        for (auto& name : line) name = pool[static_cast<int>(random() % pool.size())];
        // Keep the sire side fixed for a while, as a ranking of mares does.
        if (n % 50 != 0 && n > 0) {
            // Only places 0 and 1 are held; places 3 and 4, also on the sire's side, still change
            // with each line. Every 50th line is random throughout, so the held pair is also left
            // and returned to.
            line[0] = QStringLiteral("CHEF 14");
            line[1] = QStringLiteral("BIG");
        }
        // The reference points into the rows, so it is used up before the next add, which may move
        // them.
        RankingRow& fast = rows.add(candidate);
        calculator.compute(fast, line);
        expectSameFigures(*rows.source, fast, computeFigures(table, line), line, lineText(line));
    }
}

TEST(RankStallions, RanksEveryStallionOfTheListInOrder) {
    const ChefTable table = exampleTable();
    BreedingRecord mare;
    mare.sire = QStringLiteral("ALPHA");
    mare.siresSire = QStringLiteral("BRAVO");
    mare.damSire = QStringLiteral("ECHO (IRE)");
    // The first and third records are equal: a stallion listed twice gets two rows, each with its
    // own index. NOBODY has no ancestors, so his side of the line is empty apart from his name.
    const std::vector<SireListRecord> list = {
        {QStringLiteral("DELTA"), QStringLiteral("ECHO"), QStringLiteral("ALPHA"),
         QStringLiteral("FOXTROT")},
        {QStringLiteral("NOBODY"), QString(), QString(), QString()},
        {QStringLiteral("DELTA"), QStringLiteral("ECHO"), QStringLiteral("ALPHA"),
         QStringLiteral("FOXTROT")},
    };
    const Ranking ranking =
        rankStallions(table, std::make_shared<const std::vector<SireListRecord>>(list), mare);
    const RankingRows& rows = ranking.rows;
    const RankingSource& source = *ranking.source;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rankStallions(table, list, mare).size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The index is the place in the list and leads the source back to the record. A sire list
        // has no IDs, so the ID is 0.
        EXPECT_EQ(rows[i].index, static_cast<qint32>(i));
        EXPECT_EQ(source.name(rows[i]), list[i].name);
        EXPECT_EQ(rows[i].id, 0);
        const AncestorNames expected = foalLine(list[i], damSideOf(mare));
        EXPECT_EQ(lineText(source.line(rows[i])), lineText(expected));
        expectSameFigures(source, rows[i], computeFigures(table, expected), expected,
                          "row " + std::to_string(i));
    }
    // DELTA S2 x4, ECHO C1 P1 x2, ALPHA B2 x2 (her sire) and x1, BRAVO I1 C1, ECHO (IRE) C1 P1.
    EXPECT_EQ(show(source.figures(rows[0])[5]), show(QStringLiteral(" 22")));
    // The texts made once per profile read as the ten texts of dosageFigures.
    const DosageFigures& texts = source.figures(rows[0]);
    EXPECT_EQ(texts, dosageFigures(dosageGrid(table, source.line(rows[0]))));
    EXPECT_EQ(rows[0].profile(), (Profile{6, 1, 4, 8, 3}));
}

TEST(RankStallions, FromAFileKeepsShortRecordsAndReportsAMissingList) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QV_SireList"));
    // The second record ends after two fields. That is no problem: it still gets a row, and the
    // names it lacks are empty.
    writeFile(path, "ALPHA,BRAVO,CHARLIE,DELTA\r\nECHO,ALPHA\r\n");
    BreedingRecord mare;
    const Ranking ranking = rankStallions(exampleTable(), path, mare);
    ASSERT_TRUE(ranking.problems.empty());
    ASSERT_EQ(ranking.rows.size(), 2u);
    const AncestorNames line = ranking.source->line(ranking.rows[1]);
    EXPECT_EQ(line[0], QStringLiteral("ECHO"));
    EXPECT_EQ(line[1], QStringLiteral("ALPHA"));
    EXPECT_EQ(show(line[3]), show(QString()));
    EXPECT_EQ(show(line[4]), show(QString()));

    // A list that is not there is reported in problems and not thrown, so the caller gets a
    // Ranking without rows.
    const Ranking missing =
        rankStallions(exampleTable(), dir.filePath(QStringLiteral("gone")), mare);
    EXPECT_TRUE(missing.rows.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_TRUE(missing.problems[0].message().contains(QStringLiteral("gone")))
        << missing.problems[0].message().toStdString();

    // A record that cannot be read ends the list: the stallions before it stay.
    writeFile(path, "ALPHA,BRAVO,CHARLIE,DELTA\r\nECHO,\"ALPHA,BRAVO\r\n");
    const Ranking broken = rankStallions(exampleTable(), path, mare);
    ASSERT_EQ(broken.rows.size(), 1u);
    EXPECT_EQ(broken.source->name(broken.rows[0]), QStringLiteral("ALPHA"));
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_EQ(broken.problems[0].path(), path);
    EXPECT_EQ(broken.problems[0].line(), 2);
    // readSireList throws for the same file, whereas rankStallions returns the rows it has along
    // with the problem. Callers must handle the two differently.
    EXPECT_THROW(readSireList(path), FileError);
}

TEST(RankMares, ListsOnlyMaresAndFilliesWithTheRowByRowFigures) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    QByteArray bytes;
    const char* const sexes[] = {"Mare", "Filly", "Horse", "Colt", "Gelding", "mare", "\"Mare \""};
    // The seven sexes repeat, so 70 horses include ten of Mare and ten of Filly, the 20 rows
    // expected below. The two name indices change at different speeds, and the first 36 horses
    // already give every pair of the six names.
    for (int n = 1; n <= 70; ++n)
        bytes += horseLines(n, sexes[n % 7], exampleNames()[n % 6], exampleNames()[(n / 6) % 6]);
    writeFile(path, bytes);
    const SireListRecord stallion{QStringLiteral("DELTA"), QStringLiteral("ECHO"),
                                  QStringLiteral("ALPHA"), QStringLiteral("FOXTROT")};

    const auto book = std::make_shared<const StudBook>(StudBook::fromBreedingFile(path));
    const Ranking ranking = rankMares(exampleTable(), stallion, book);
    const RankingSource& source = *ranking.source;
    ASSERT_TRUE(ranking.problems.empty());
    // "mare" and "Mare " are not the lookup's mare texts.
    ASSERT_EQ(ranking.rows.size(), 20u);
    BreedingRecordReader reader(path);
    BreedingRecord record;
    std::size_t at = 0;
    qsizetype r = 0;  // the record in the book
    while (reader.next(record)) {
        ++r;
        if (record.sex != QLatin1String("Mare") && record.sex != QLatin1String("Filly")) continue;
        const RankingRow& row = ranking.rows[at];
        // The index counts all records of the book, not only the mares: horse 1, a filly, has
        // index 0, and the next female, horse 7, has index 6. That is why r and at are counted
        // separately.
        EXPECT_EQ(row.index, r - 1);
        EXPECT_EQ(row.id, record.id);
        EXPECT_EQ(source.name(row), record.name);
        EXPECT_EQ(source.age(row), record.age);
        EXPECT_EQ(source.sex(row), record.sex);
        EXPECT_EQ(cellText(source, row, RankColumn::Name), record.name);
        EXPECT_EQ(cellText(source, row, RankColumn::Age), record.age);
        const AncestorNames expected = foalLine(stallion, damSideOf(record));
        EXPECT_EQ(lineText(source.line(row)), lineText(expected));
        expectSameFigures(source, row, computeFigures(exampleTable(), expected), expected,
                          "mare " + std::to_string(record.id));
        ++at;
    }
}

TEST(RankMares, KeepsWhatCouldBeReadAndNamesEachBadFileAndLine) {
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    QDir().mkpath(paths.chunkDir());
    // Empty chunks are no problem, so these add neither rows nor errors. Chunk 2 is never written,
    // which makes it the only missing one.
    for (int k = 4; k < kChunks; ++k) writeFile(paths.chunkFile(k), {});
    const QString good = paths.chunkFile(0);
    const QString bad = paths.chunkFile(1);
    const QString gone = paths.chunkFile(2);
    const QString after = paths.chunkFile(3);
    writeFile(good, horseLines(1, "Mare", "ALPHA", "BRAVO") + horseLines(2, "Filly", "ECHO", ""));
    // The third horse's ID is no number: the record on line 9 is malformed.
    writeFile(bad, horseLines(3, "Mare", "ALPHA", "BRAVO") +
                       horseLines(4, "Mare", "A", "B").replace("4,\"NAME", "X,\"NAME"));
    writeFile(after, horseLines(5, "Mare", "DELTA", "ECHO"));
    const SireListRecord stallion{QStringLiteral("ALPHA"), {}, {}, {}};

    const Ranking ranking = rankMares(
        exampleTable(), stallion, std::make_shared<const StudBook>(StudBook::fromChunks(paths)));
    std::vector<qint32> ids;
    for (const RankingRow& row : ranking.rows) ids.push_back(row.id);
    // Horse 3 comes before the malformed record and is kept, horse 4 is lost with it, and horse 5
    // shows that the chunks after a bad and a missing one are still read.
    EXPECT_EQ(ids, (std::vector<qint32>{1, 2, 3, 5}));
    ASSERT_EQ(ranking.problems.size(), 2u);
    EXPECT_EQ(ranking.problems[0].path(), bad);
    EXPECT_EQ(ranking.problems[0].line(), 5);
    EXPECT_EQ(ranking.problems[1].path(), gone);
}

TEST(RankMares, ReportsAMalformedRecordWhereTheRecordReaderDoes) {
    // Whether the bad field is one a mare's row needs or one that is passed over, in a mare's
    // record or another's, the problem names the same line as BreedingRecordReader.
    const QByteArray good = horseLines(1, "Mare", "ALPHA", "BRAVO");
    // replace changes every match in the record. Its first ID has no line break before it, so it
    // survives a search for a line break and "2,", and the fault is met on a later line. The last
    // case cuts the record off just before its final line.
    const struct {
        const char* what;
        QByteArray record;
    } cases[] = {
        {"a mare's second ID", horseLines(2, "Mare", "A", "B").replace("\r\n2,", "\r\nX,")},
        {"a colt's third ID", horseLines(2, "Colt", "A", "B").replace("\r\n2,B,", "\r\nX,B,")},
        {"a colt's quote never closed",
         horseLines(2, "Colt", "A", "B").replace("SSS 2", "\"SSS 2")},
        {"a filly's last line cut short",
         horseLines(2, "Filly", "A", "B")
             .left(horseLines(2, "Filly", "A", "B").lastIndexOf("\r\n2,"))},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("chunk"));
        writeFile(path, good + c.record);
        // Stays -1 if the reader gets through the whole file. Such a case has no fault to compare,
        // and the ASSERT_GT below stops the test.
        int expectedLine = -1;
        try {
            BreedingRecordReader reader(path);
            BreedingRecord record;
            // The records are of no interest here; the loop only drives the reader to the point
            // where it throws.
            while (reader.next(record)) {
            }
        } catch (const FileError& e) {
            expectedLine = static_cast<int>(e.line());
        }
        ASSERT_GT(expectedLine, 0) << c.what << ": the record reader finds no fault";
        const Ranking ranking =
            rankMares(exampleTable(), {QStringLiteral("ALPHA"), {}, {}, {}},
                      std::make_shared<const StudBook>(StudBook::fromBreedingFile(path)));
        ASSERT_EQ(ranking.problems.size(), 1u) << c.what;
        EXPECT_EQ(ranking.problems[0].line(), expectedLine) << c.what;
        EXPECT_TRUE(ranking.problems[0].problem().contains(QStringLiteral("begins on line 5")))
            << c.what << ": " << ranking.problems[0].problem().toStdString();
        ASSERT_GE(ranking.rows.size(), 1u) << c.what;
        EXPECT_EQ(ranking.rows[0].id, 1) << c.what;
    }
}

// The whole of a generated demo file: every mare's row equals the row-by-row computation.
TEST(RankMares, EqualsTheRowByRowComputationOnADemoFile) {
    DemoFolder demo;
    // A fatal failure inside makeDemoFolder would end only that function; the wrapper also ends
    // the test, which could do nothing useful with an unfinished folder.
    ASSERT_NO_FATAL_FAILURE(makeDemoFolder(demo));
    for (const SireListRecord& stallion : {demo.list.front(), demo.list.back()}) {
        const Ranking ranking =
            rankMares(demo.table, stallion,
                      std::make_shared<const StudBook>(StudBook::fromChunks(demo.paths)));
        const RankingSource& source = *ranking.source;
        ASSERT_TRUE(ranking.problems.empty());
        // at and previous run on across the chunks, because the rows form one list for the whole
        // book. Starting previous at -1 lets the first index be 0.
        std::size_t at = 0;
        qint32 previous = -1;
        for (int k = 0; k < kChunks; ++k) {
            BreedingRecordReader reader(demo.paths.chunkFile(k));
            BreedingRecord record;
            while (reader.next(record)) {
                if (!isFemale(record.sex)) continue;
                // Checked before the row is read, since a ranking with too few rows would
                // otherwise be read past its end.
                ASSERT_LT(at, ranking.rows.size());
                const RankingRow& row = ranking.rows[at];
                ASSERT_GT(row.index, previous);  // the book's order
                previous = row.index;
                ASSERT_EQ(row.id, record.id);
                ASSERT_EQ(show(source.name(row)), show(record.name));
                ASSERT_EQ(show(source.age(row)), show(record.age));
                ASSERT_EQ(show(source.sex(row)), show(record.sex));
                const AncestorNames expected = foalLine(stallion, damSideOf(record));
                ASSERT_EQ(lineText(source.line(row)), lineText(expected));
                expectSameFigures(source, row, computeFigures(demo.table, expected), expected,
                                  "mare " + std::to_string(record.id));
                ++at;
            }
        }
        // The loop finds missing and wrong rows; only this comparison finds extra ones after the
        // last mare. The lower limit below keeps the test from passing on a nearly empty demo.
        EXPECT_EQ(at, ranking.rows.size());
        EXPECT_GT(at, 5000u);
    }
}

TEST(FindStallion, FindsTheFirstRecordOfThatNameExactly) {
    const std::vector<SireListRecord> list = {
        {QStringLiteral("ALPHA"), QStringLiteral("ONE"), {}, {}},
        {QStringLiteral("ALPHA"), QStringLiteral("TWO"), {}, {}},
    };
    // An ASSERT, because the next line reads through the pointer. The two records differ only in
    // the sire, so ONE shows that the first was taken. A name in another case or with a space at
    // its end finds nothing and gives null.
    ASSERT_NE(findStallion(list, QStringLiteral("ALPHA")), nullptr);
    EXPECT_EQ(findStallion(list, QStringLiteral("ALPHA"))->sire, QStringLiteral("ONE"));
    EXPECT_EQ(findStallion(list, QStringLiteral("alpha")), nullptr);
    EXPECT_EQ(findStallion(list, QStringLiteral("ALPHA ")), nullptr);
}

}  // namespace

// Many chunk files give the rows and problems of a ranking one file after another: file order,
// orders counted across files, each bad file named with its line.
TEST(RankMares, ManyChunksKeepFileOrder) {
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    QDir().mkpath(paths.chunkDir());
    // The chunks from 4 on are empty, so they add no rows and are not reported as missing.
    for (int k = 4; k < kChunks; ++k) writeFile(paths.chunkFile(k), {});
    QStringList files;
    qint64 bytesInAll = 0;
    std::vector<qint32> expectedIds;
    QByteArray bytes;
    for (int f = 0; f < 4; ++f) {
        bytes.clear();
        // About 400 KB a file.
        for (int n = 1; n <= 2500; ++n) {
            // The ID carries the file number, as in 10001 for the first horse of file 1, so files
            // joined in the wrong order show in the list of IDs.
            const qint32 id = f * 10000 + n;
            bytes += horseLines(id, n % 2 ? "Mare" : "Colt", exampleNames()[n % 6],
                                exampleNames()[(n / 6) % 6]);
            // Files 1 and 3 turn bad after their 1,000th horse.
            if ((f == 1 || f == 3) && n == 1000) bytes += "X,BAD\r\n";
            // Odd numbers are mares, and a file with a bad record counts only up to it. Files 0
            // and 2 give 1,250 IDs each and files 1 and 3 give 500 each, 3,500 in all.
            if (n % 2 && !((f == 1 || f == 3) && n > 1000)) expectedIds.push_back(id);
        }
        files << paths.chunkFile(f);
        writeFile(files.back(), bytes);
        bytesInAll += bytes.size();
    }
    // Makes sure that the four files together really exceed 1 MiB, so the test cannot shrink
    // unnoticed if the records become shorter.
    ASSERT_GT(bytesInAll, 1 << 20);
    const SireListRecord stallion{QStringLiteral("DELTA"), QStringLiteral("ECHO"), {}, {}};
    const Ranking ranking = rankMares(
        exampleTable(), stallion, std::make_shared<const StudBook>(StudBook::fromChunks(paths)));
    std::vector<qint32> ids;
    for (const RankingRow& row : ranking.rows) {
        // ids holds one entry for each earlier row, so its size less one is the row before this
        // one. The index must go on rising where one file ends and the next begins.
        if (!ids.empty()) EXPECT_GT(row.index, ranking.rows[ids.size() - 1].index);
        ids.push_back(row.id);
    }
    EXPECT_EQ(ids, expectedIds);
    ASSERT_EQ(ranking.problems.size(), 2u);
    EXPECT_EQ(ranking.problems[0].path(), files[1]);
    EXPECT_EQ(ranking.problems[0].line(), 4001);
    EXPECT_EQ(ranking.problems[1].path(), files[3]);
    const RankingRow& last = ranking.rows.back();
    // The line comes from the source itself, so this checks that the figures belong to it. The row
    // is the last one before the bad record of file 3, with ID 30999.
    const AncestorNames line = ranking.source->line(last);
    expectSameFigures(*ranking.source, last, computeFigures(exampleTable(), line), line,
                      "the last mare");
}
