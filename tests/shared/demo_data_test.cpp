// Runs the demo data generator and checks that its files have the layout that the program reads.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "shared/field_reader.h"
#include "tests/test_support.h"

namespace {

// The expected counts below follow from this number: 4 * 2000 = 8000 lines in breeding.txt, and
// 2000 / 100 = 20 horses gone and 20 new ones in the later export.
constexpr int kHorses = 2000;

// The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
QString generatorPath() { return QStringLiteral(QUORVANE_DEMO_DATA); }

// The exit code stays -1 when the program did not start, ran out of time or crashed. A test that
// expects a refusal must therefore ask for a code above 0, not just for one other than 0.
struct GeneratorRun {
    int exitCode = -1;
    QByteArray out;
};

// Runs the generator in the current folder, or in workingDir when one is given.
GeneratorRun runGenerator(const QStringList& arguments, const QString& workingDir = {}) {
    QProcess process;
    if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
    // Text mode reads the CRLF line ends of a Windows console program as LF.
    process.start(generatorPath(), arguments, QIODevice::ReadOnly | QIODevice::Text);
    GeneratorRun run;
    // waitForFinished also returns false when the program could not be started, so a missing
    // generator and one that hangs for 60 seconds both come back as -1 with no output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    return run;
}

// Lines without their CRLF; *bare counts line feeds that lack the carriage return before them.
QList<QByteArray> crlfLines(const QByteArray& bytes, int* bare) {
    *bare = bytes.count('\n') - bytes.count("\r\n");
    QList<QByteArray> lines = bytes.split('\n');
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece, which is no line. An empty file
    // splits into one empty piece and so gives an empty list, while a last line without a line end
    // is kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

// Comma-separated fields; a quoted field may hold commas and loses its quotes.
QList<QByteArray> fields(const QByteArray& line) {
    QList<QByteArray> result;
    QByteArray field;
    // Each quote flips this flag and is dropped, so 1,"A, B",3 gives 1, then A, B as one field,
    // then 3. A doubled quote inside a field would vanish instead of giving one quote.
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            result.append(std::exchange(field, {}));
        else
            field += c;
    }
    // The last field has no comma behind it and is added here. The result therefore holds at least
    // one field, even for an empty line, and callers may take element 0 without a check.
    result.append(field);
    return result;
}

// Accepts A to Z, blanks and the signs ' ( ) - . only, so digits, small letters and accented
// letters fail. A leading blank is refused too, since FieldReader drops blanks around an unquoted
// field and the name would not come back as written.
bool isUpperName(const QByteArray& name) {
    if (name.isEmpty() || name.startsWith(' ')) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || QByteArray(" '()-.").contains(c))) return false;
    return true;
}

// The three fields behind the name in a QV_SireList record. sireList() fills them by position, so
// their order here must stay the order in the file.
struct Stallion {
    QByteArray sire, damSire, siresSire;
};

// Runs the generator once for the whole suite and keeps its output in static members, which the
// tests only read. A test that needs another run writes to a temporary folder of its own, so the
// shared files stay as first written and the tests can run in any order.
class DemoDataTest : public ::testing::Test {
protected:
    // Nothing is asserted here: a failed run leaves its exit code in s_run, and SetUp reports it
    // for each test.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_out = s_dir->filePath(QStringLiteral("demo/data"));  // two folders to create
        s_run = runGenerator({s_out, QString::number(kHorses)});
        s_chef = readFile(s_out + QStringLiteral("/ChefTable"));
        s_sires = readFile(s_out + QStringLiteral("/QV_SireList"));
        s_breeding = readFile(s_out + QStringLiteral("/breeding.txt"));
    }
    // QTemporaryDir deletes its folder when it is destroyed, so the reset removes the generated
    // files once the last test of the suite is done.
    static void TearDownTestSuite() { s_dir.reset(); }

    // A failed ASSERT in SetUp keeps the test's body from running, so the tests do not go on to
    // examine files that a failed run left empty or incomplete.
    void SetUp() override {
        ASSERT_TRUE(QFileInfo::exists(generatorPath()))
            << "build the target quorvane_demo_data first: " << generatorPath().toStdString();
        ASSERT_EQ(s_run.exitCode, 0) << s_run.out.toStdString();
    }

    // The sire list by name; fails the test on a malformed or repeated record.
    static QHash<QByteArray, Stallion> sireList() {
        QHash<QByteArray, Stallion> list;
        int bare = 0;
        for (const QByteArray& line : crlfLines(s_sires, &bare)) {
            const QList<QByteArray> f = fields(line);
            EXPECT_EQ(f.size(), 4) << line.toStdString();
            // The failure is already recorded above; leaving the record out keeps f[1] to f[3]
            // within the list.
            if (f.size() != 4) continue;
            // Has to come before the insert, which would silently replace the earlier record of
            // that name.
            EXPECT_FALSE(list.contains(f[0])) << "listed twice: " << f[0].toStdString();
            list.insert(f[0], {f[1], f[2], f[3]});
        }
        return list;
    }
    static QSet<QByteArray> chefNames() {
        QSet<QByteArray> names;
        int bare = 0;
        for (const QByteArray& line : crlfLines(s_chef, &bare)) names.insert(fields(line)[0]);
        return names;
    }

    // Static because SetUpTestSuite has no fixture object, and because GoogleTest makes a new one
    // for each test.
    static std::unique_ptr<QTemporaryDir> s_dir;
    static QString s_out;
    static GeneratorRun s_run;
    static QByteArray s_chef, s_sires, s_breeding;
};

std::unique_ptr<QTemporaryDir> DemoDataTest::s_dir;
QString DemoDataTest::s_out;
GeneratorRun DemoDataTest::s_run;
QByteArray DemoDataTest::s_chef;
QByteArray DemoDataTest::s_sires;
QByteArray DemoDataTest::s_breeding;

TEST_F(DemoDataTest, WritesTheThreeFilesOnlyAndReportsThem) {
    QStringList written =
        QDir(s_out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // QString compares by character code, which puts capitals before small letters, so
    // breeding.txt comes last as in the expected list, whatever order the folder listing has.
    written.sort();
    EXPECT_EQ(written, (QStringList{"ChefTable", "QV_SireList", "breeding.txt"}));
    for (const char* name : {"ChefTable", "QV_SireList", "breeding.txt"})
        EXPECT_TRUE(s_run.out.contains(name)) << s_run.out.toStdString();
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"ChefTable", s_chef}, {"QV_SireList", s_sires}, {"breeding.txt", s_breeding}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // No bare line feed and a CRLF at the very end together mean that every line, the last
        // included, ends in CRLF.
        int bare = 0;
        EXPECT_FALSE(crlfLines(file.bytes, &bare).isEmpty());
        EXPECT_EQ(bare, 0);
        EXPECT_TRUE(file.bytes.endsWith("\r\n"));
    }
}

TEST_F(DemoDataTest, ChefTableHas200UniqueNamesOfTwoPointsEach) {
    int bare = 0;
    const QList<QByteArray> lines = crlfLines(s_chef, &bare);
    // Must stop the test on a mismatch, because the reader loop below indexes lines up to 199.
    ASSERT_EQ(lines.size(), 200);
    QSet<QByteArray> names;
    int withCountry = 0;
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QList<QByteArray> f = fields(line);
        ASSERT_EQ(f.size(), 6);
        EXPECT_TRUE(isUpperName(f[0]));
        EXPECT_FALSE(names.contains(f[0]));
        names.insert(f[0]);
        if (f[0].endsWith(')')) ++withCountry;
        int total = 0;
        int categories = 0;
        for (int c = 1; c <= 5; ++c) {
            bool ok = false;
            const int points = f[c].toInt(&ok);
            EXPECT_TRUE(ok && points >= 0 && points <= 2);
            total += points;
            if (points > 0) ++categories;
        }
        // With each value from 0 to 2, a sum of 2 leaves two patterns: one category with both
        // points, as in 0,2,0,0,0, or two with one point each, as in 1,0,1,0,0.
        EXPECT_EQ(total, 2);
        EXPECT_LE(categories, 2);
    }
    EXPECT_GE(withCountry, 5);

    // The table as the program loads it: 200 records of a text and five 16-bit numbers.
    FieldReader reader(s_out + QStringLiteral("/ChefTable"));
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(reader.readText().toLatin1(), fields(lines[i])[0]);
        int total = 0;
        for (int c = 0; c < 5; ++c) total += reader.readInt16();
        EXPECT_EQ(total, 2);
    }
    // After 200 records of six fields nothing may be left, so a surplus field anywhere would show
    // here at the latest.
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(DemoDataTest, SireListIsConsistentAndUsesManyChefs) {
    const QHash<QByteArray, Stallion> list = sireList();
    ASSERT_GE(list.size(), 1000);
    const QSet<QByteArray> chefs = chefNames();
    int sireListed = 0;
    int damSireListed = 0;
    QSet<QByteArray> chefSires, chefSiresSires;
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        const Stallion& s = it.value();
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(isUpperName(it.key()));
        for (const QByteArray& name : {s.sire, s.damSire, s.siresSire})
            EXPECT_TRUE(isUpperName(name));
        EXPECT_NE(s.sire, it.key());
        // The two records must tell the same story: if A's sire is B and B's own record names C as
        // sire, then A's record must name C as its sire's sire. A sire without a record cannot be
        // checked and only lowers the count.
        if (list.contains(s.sire)) {
            ++sireListed;
            EXPECT_EQ(s.siresSire, list[s.sire].sire);
        }
        if (list.contains(s.damSire)) ++damSireListed;
        if (chefs.contains(s.sire)) chefSires.insert(s.sire);
        if (chefs.contains(s.siresSire)) chefSiresSires.insert(s.siresSire);
    }
    // Multiplying before dividing keeps the integer result close: 1001 records ask for 3003 / 4 =
    // 750.
    EXPECT_GE(sireListed, list.size() * 3 / 4);
    EXPECT_GE(damSireListed, list.size() * 3 / 4);
    EXPECT_GE(chefSires.size(), 100);
    EXPECT_GE(chefSiresSires.size(), 50);
    // Here the chefs are looked up as stallions with a record of their own; the sets above count
    // the distinct chefs that appear as ancestors.
    int chefsListed = 0;
    for (const QByteArray& chef : chefs) chefsListed += list.contains(chef) ? 1 : 0;
    EXPECT_GE(chefsListed, 150);
}

TEST_F(DemoDataTest, BreedingFileHoldsFourLineRecordsInIdOrder) {
    int bare = 0;
    const QList<QByteArray> lines = crlfLines(s_breeding, &bare);
    ASSERT_EQ(lines.size(), 4 * kHorses);
    const QSet<QByteArray> sexes = {"Colt", "Filly", "Horse", "Mare", "Gelding", "Ridgling"};
    QHash<QByteArray, int> sexCount;
    int mixedCase = 0, latin1 = 0, signs = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line.toStdString());
        const QList<QByteArray> f = fields(line);
        // The first line of a record holds ID, name, age and sex; each of the other three holds
        // the ID and four more fields.
        ASSERT_EQ(f.size(), i % 4 == 0 ? 4 : 5);
        // Integer division gives the four lines of a record the same ID: indexes 0 to 3 give 1,
        // index 4 gives 2 and index 7999 gives 2000.
        EXPECT_EQ(f[0], QByteArray::number(i / 4 + 1));
        EXPECT_FALSE(f.last().isEmpty());  // a trailing empty field would be no field at all
        if (i % 4 != 0) continue;
        const QByteArray& name = f[1];
        // fields() has dropped the quotes, so the raw line is needed to show that the name is
        // written in quotes.
        EXPECT_TRUE(line.startsWith(f[0] + ",\"" + name + "\","));
        EXPECT_FALSE(name.isEmpty());
        if (name != name.toUpper() && name != name.toLower()) ++mixedCase;
        // The cast matters where char is signed: the Latin-1 byte 0xE9 would be -23 there and
        // never reach 0xC0, where the accented letters begin.
        if (std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0xC0; }))
            ++latin1;
        if (std::any_of(name.begin(), name.end(),
                        [](char c) { return QByteArray("'-.").contains(c); }))
            ++signs;
        bool ok = false;
        const int age = f[2].toInt(&ok);
        EXPECT_TRUE(ok && age >= 2 && age <= 20);
        EXPECT_TRUE(sexes.contains(f[3]));
        ++sexCount[f[3]];
    }
    EXPECT_GE(mixedCase, kHorses * 9 / 10);
    EXPECT_GE(latin1, 5);
    EXPECT_GE(signs, 5);
    // Must come before the lookups below, since operator[] on a QHash that is not const adds a
    // missing key and would raise the size.
    EXPECT_EQ(sexCount.size(), 6);
    EXPECT_GE(sexCount["Colt"] + sexCount["Filly"] + sexCount["Horse"] + sexCount["Mare"],
              kHorses * 9 / 10);

    // Read as the lookup reads it, every record takes exactly four lines.
    FieldReader reader(s_out + QStringLiteral("/breeding.txt"));
    // Stops at the first bad record, as one missing or surplus field would shift all later reads
    // and bury the cause under follow-on failures.
    for (int id = 1; id <= kHorses && !HasFailure(); ++id) {
        EXPECT_EQ(reader.readInt32(), id);
        for (int k = 0; k < 3; ++k) reader.readText();
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(reader.readInt32(), id);
            reader.readText();
            for (int k = 0; k < 3; ++k) reader.skip();
        }
        EXPECT_EQ(reader.line(), 4 * id + 1) << "record " << id;
    }
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(DemoDataTest, SireLinesAgreeWithTheSireList) {
    const QHash<QByteArray, Stallion> list = sireList();
    const QSet<QByteArray> chefs = chefNames();
    int bare = 0;
    const QList<QByteArray> lines = crlfLines(s_breeding, &bare);
    ASSERT_EQ(lines.size(), 4 * kHorses);
    QSet<QByteArray> chefsInLines;
    for (int i = 0; i < lines.size(); i += 4) {
        SCOPED_TRACE("horse " + std::to_string(i / 4 + 1));
        const QList<QByteArray> sire = fields(lines[i + 1]);
        const QList<QByteArray> damSire = fields(lines[i + 2]);
        const QList<QByteArray> damsDamSire = fields(lines[i + 3]);
        // The two ASSERTs guard the lookups below, which would otherwise compare against an empty
        // record; the third name is not looked up, so an EXPECT is enough for it.
        ASSERT_TRUE(list.contains(sire[1])) << sire[1].toStdString();
        ASSERT_TRUE(list.contains(damSire[1])) << damSire[1].toStdString();
        EXPECT_TRUE(list.contains(damsDamSire[1])) << damsDamSire[1].toStdString();
        // On a const QHash operator[] returns a copy, and binding it to a const reference keeps
        // that copy alive to the end of the loop body.
        const Stallion& s = list[sire[1]];
        EXPECT_EQ(sire[2], s.sire);
        EXPECT_EQ(sire[3], s.damSire);
        EXPECT_EQ(sire[4], s.siresSire);
        EXPECT_EQ(damSire[2], list[damSire[1]].sire);
        for (const QByteArray& name :
             {sire[1], sire[2], sire[3], sire[4], damSire[1], damSire[2], damsDamSire[1]})
            if (chefs.contains(name)) chefsInLines.insert(name);
        if (HasFailure()) break;
    }
    EXPECT_GE(chefsInLines.size(), 150);
}

// The second run gets the same number of horses but another folder, so neither the path nor
// anything that changes from run to run may reach the bytes.
TEST_F(DemoDataTest, WritesTheSameFilesEveryRun) {
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    ASSERT_EQ(runGenerator({again.path(), QString::number(kHorses)}).exitCode, 0);
    EXPECT_TRUE(readFile(again.filePath("ChefTable")) == s_chef);
    EXPECT_TRUE(readFile(again.filePath("QV_SireList")) == s_sires);
    EXPECT_TRUE(readFile(again.filePath("breeding.txt")) == s_breeding);
}

// The next export of the same horses: each a year older (a colt or filly grown up at five), one
// in a hundred gone and another renamed, and one new two-year-old for every hundred horses after
// the last ID; pedigrees as they were.
TEST_F(DemoDataTest, ALaterExportIsTheSameHorsesAYearOn) {
    QTemporaryDir later;
    ASSERT_TRUE(later.isValid());
    const GeneratorRun run = runGenerator({later.path(), QString::number(kHorses), "--later"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(readFile(later.filePath("QV_SireList")) == s_sires);
    struct Horse {
        QList<QByteArray> head;  // id, name, age, sex
        QList<QByteArray> rest;  // the other three lines
    };
    const auto horses = [](const QByteArray& bytes) {
        int bare = 0;
        const QList<QByteArray> lines = crlfLines(bytes, &bare);
        // QMap keeps its keys sorted, so the new IDs taken from it further down come out in rising
        // order.
        QMap<int, Horse> byId;
        for (qsizetype i = 0; i + 3 < lines.size(); i += 4)
            byId.insert(fields(lines[i])[0].toInt(),
                        {fields(lines[i]), {lines[i + 1], lines[i + 2], lines[i + 3]}});
        return byId;
    };
    const QMap<int, Horse> before = horses(s_breeding);
    const QMap<int, Horse> after = horses(readFile(later.filePath("breeding.txt")));
    int gone = 0;
    for (auto it = before.begin(); it != before.end(); ++it) {
        SCOPED_TRACE(it.key());
        if (!after.contains(it.key())) {
            EXPECT_EQ(it.key() % 100, 0);  // one in a hundred of the last chunk's IDs
            ++gone;
            continue;
        }
        const Horse& was = *it;
        const Horse& now = after[it.key()];
        EXPECT_EQ(now.rest, was.rest);
        // The renamed horses are those with ID 2, 102, 202 and so on up to 1902.
        EXPECT_EQ(now.head[1], it.key() % 100 == 2 ? was.head[1] + " II" : was.head[1]);
        EXPECT_EQ(now.head[2].toInt(), was.head[2].toInt() + 1);
        // Combines the new age with the old sex: a Colt of four turns five and becomes a Horse, a
        // Filly a Mare. One that was already five or older keeps its sex.
        const QByteArray grown = now.head[2] == "5" && was.head[3] == "Colt"    ? "Horse"
                                 : now.head[2] == "5" && was.head[3] == "Filly" ? "Mare"
                                                                                : was.head[3];
        EXPECT_EQ(now.head[3], grown);
    }
    // There are exactly 20 multiples of 100 up to 2000, and each missing ID was found to be one,
    // so this count proves that all of them are gone.
    EXPECT_EQ(gone, kHorses / 100);
    QList<int> newIds;
    for (const int id : after.keys())
        if (id > kHorses) newIds << id;
    ASSERT_EQ(newIds.size(), kHorses / 100);
    for (int k = 0; k < newIds.size(); ++k) {
        // The new IDs must follow on without a gap, from 2001 to 2020.
        EXPECT_EQ(newIds[k], kHorses + 1 + k);
        const Horse& foal = after[newIds[k]];
        EXPECT_EQ(foal.head[2], "2");
        EXPECT_TRUE(foal.head[3] == "Colt" || foal.head[3] == "Filly") << foal.head[3].data();
    }
}

TEST_F(DemoDataTest, RejectsBadArgumentsWithoutWritingAnything) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    // Covers a missing or empty folder, numbers that are malformed, not positive or too large for
    // 32 bits, a surplus argument, and --later without a folder or ahead of the number.
    const QStringList cases[] = {
        {},           {out, "abc"},          {out, "0"},           {out, "-5"},
        {out, "12x"}, {out, "99999999999"},  {out, "10", "extra"}, {""},
        {"--later"},  {out, "--later", "10"}};
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // Run in the temporary folder, which must stay empty, not in the folder the tests share.
        const GeneratorRun run = runGenerator(arguments, dir.path());
        EXPECT_GT(run.exitCode, 0);  // -1 would be a crash
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_TRUE(
            QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

// The help options print the usage and write nothing; an unknown option is refused, not taken for
// a folder to make.
TEST_F(DemoDataTest, HelpPrintsTheUsageAndWritesNothing) {
    // Help wins over further arguments and exits with 0. An unknown option exits with 2, and its
    // standard output must not begin with the usage.
    const struct Case {
        QStringList arguments;
        int exitCode;
        bool usageOnStdout;
    } cases[] = {
        {{"--help"}, 0, true},   {{"-h"}, 0, true},        {{"--help", "10"}, 0, true},
        {{"--bogus"}, 2, false}, {{"-x", "10"}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const GeneratorRun run = runGenerator(c.arguments, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        // The "\n" also matches on Windows, because runGenerator reads the output in text mode.
        EXPECT_EQ(run.out.startsWith("usage: quorvane_demo_data OUTDIR [HORSES] [--later]\n"),
                  c.usageOnStdout)
            << run.out.toStdString();
        EXPECT_TRUE(
            QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

}  // namespace
