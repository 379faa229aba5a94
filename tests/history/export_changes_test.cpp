#include "history/export_changes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include "breeding/chunk_split.h"
#include "breeding/chunk_store.h"
#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "dosage/dosage.h"
#include "dosage/pedigree_text.h"
#include "shared/text_files.h"
#include "tests/file_size_limit.h"
#include "tests/test_support.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

struct Horse {
    int id;
    QByteArray name, age, sex, sire;
};

QByteArray breedingText(const std::vector<Horse>& horses) {
    QByteArray text;
    for (const Horse& h : horses) {
        const QByteArray id = QByteArray::number(h.id);
        text += id + ",\"" + h.name + "\"," + h.age + "," + h.sex + "\r\n" + id + ",\"" + h.sire +
                "\",SS,SDS,SSS\r\n" + id + ",DAMSIRE,DSS,0,0\r\n" + id + ",DDS,0,0,Bay\r\n";
    }
    return text;
}

StudBook bookOf(const QTemporaryDir& dir, const char* file, const std::vector<Horse>& horses) {
    const QString path = dir.filePath(QLatin1String(file));
    writeFile(path, breedingText(horses));
    return StudBook::fromBreedingFile(path);
}

// A chef table where SIRE A is a pure classic sire.
ChefTable chefTable() { return {{QStringLiteral("SIRE A"), {0, 0, 1, 0, 0}}}; }

// Each change as "change|id|name|age|sex|sire|damSire|was|figures".
QStringList rows(const std::vector<ExportChange>& changes) {
    QStringList out;
    for (const ExportChange& c : changes) {
        QStringList fields = changeFields(c);
        while (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
        out << fields.join(u'|');
    }
    return out;
}

const std::vector<Horse> kBefore = {
    {1, "ZARIDOR", "3", "Colt", "SIRE A"},
    {2, "MISS MAY", "2", "Filly", "SIRE B"},
    {3, "OLD TIMER", "9", "Horse", "SIRE B"},
};

}  // namespace

// Horses are matched by ID: each kind of change, and the changes that are only growing up.
TEST(ExportChanges, ComparesHorsesById) {
    const struct {
        const char* what;
        std::vector<Horse> after;
        QStringList expected;
    } cases[] = {
        {"the same horses", kBefore, {}},
        {"a new foal with its figures",
         {kBefore[0], kBefore[1], kBefore[2], {4, "NEW FOAL", "1", "Filly", "SIRE A"}},
         {"new|4|NEW FOAL|1|Filly|SIRE A|DAMSIRE||0|0|4|0|0|4|0.00|1.00|1.0000|0.0000"}},
        {"a horse gone", {kBefore[0], kBefore[1]}, {"gone|3|OLD TIMER|9|Horse|SIRE B|DAMSIRE"}},
        {"a horse renamed",
         {{1, "ZARIDOR II", "3", "Colt", "SIRE A"}, kBefore[1], kBefore[2]},
         {"changed|1|ZARIDOR II|3|Colt|SIRE A|DAMSIRE|name: ZARIDOR"}},
        {"a sire changed",
         {kBefore[0], {2, "MISS MAY", "2", "Filly", "SIRE C"}, kBefore[2]},
         {"changed|2|MISS MAY|2|Filly|SIRE C|DAMSIRE|sire: SIRE B"}},
        {"a filly grown to a mare, a colt to a horse, a horse gelded, all a year older",
         {{1, "ZARIDOR", "4", "Horse", "SIRE A"},
          {2, "MISS MAY", "3", "Mare", "SIRE B"},
          {3, "OLD TIMER", "10", "Gelding", "SIRE B"}},
         {}},
        {"a sex change that is no growing up",
         {kBefore[0], kBefore[1], {3, "OLD TIMER", "9", "Mare", "SIRE B"}},
         {"changed|3|OLD TIMER|9|Mare|SIRE B|DAMSIRE|sex: Horse"}},
        {"several changes of one horse",
         {{1, "ZARIDOR II", "3", "Filly", "SIRE C"}, kBefore[1], kBefore[2]},
         {"changed|1|ZARIDOR II|3|Filly|SIRE C|DAMSIRE|name: ZARIDOR; sire: SIRE A; sex: Colt"}},
        {"new, gone and changed together, each group by ID",
         {{5, "FIVE", "1", "Colt", "SIRE B"},
          {1, "RENAMED", "3", "Colt", "SIRE A"},
          {4, "FOUR", "1", "Colt", "SIRE B"}},
         {"new|4|FOUR|1|Colt|SIRE B|DAMSIRE||0|0|0|0|0|0|--|--",
          "new|5|FIVE|1|Colt|SIRE B|DAMSIRE||0|0|0|0|0|0|--|--",
          "gone|2|MISS MAY|2|Filly|SIRE B|DAMSIRE", "gone|3|OLD TIMER|9|Horse|SIRE B|DAMSIRE",
          "changed|1|RENAMED|3|Colt|SIRE A|DAMSIRE|name: ZARIDOR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const StudBook before = bookOf(dir, "before.txt", kBefore);
        const StudBook after = bookOf(dir, "after.txt", c.after);
        EXPECT_EQ(rows(compareBooks(before, after, chefTable())), c.expected);
    }
}

// A new foal's figures stay its profile, numbers, until the change is shown or written; their
// texts are then those the main window's cells and the exact figures make of its pedigree
// (pedigreeOf, row by row): a DI cut to its cell (3.1905 shown 3.19), the largest points, a sire
// that is no chef.
TEST(ExportChanges, ANewFoalKeepsItsProfileUntilItsFiguresAreShown) {
    const ChefTable table = {{QStringLiteral("SIRE A"), {0, 0, 1, 0, 0}},
                             {QStringLiteral("SIRE B"), {10, 3, 0, 0, 0}},
                             {QStringLiteral("SIRE C"), {5, 5, 2, 2, 1}},
                             {QStringLiteral("SIRE D"), {32767, 0, 0, 0, 32767}},
                             {QStringLiteral("SS"), {1, 2, 3, 0, 1}},
                             {QStringLiteral("DAMSIRE"), {0, 1, 2, 3, 4}},
                             {QStringLiteral("DDS"), {2, 0, 0, 0, 0}}};
    const struct {
        const char* sire;
        const char* texts;  // the figure texts as the list holds them
    } cases[] = {
        {"SIRE A", "4|6|14|6|10|40|-0.30|0.73|0.7391|-0.3000"},
        {"SIRE B", "44|18|10|6|10|88|0.91|3.19|3.1905|0.9091"},
        {"SIRE C", "24|26|18|14|14|96|0.33|1.59|1.5946|0.3333"},
        {"SIRE D", "131072|6|10|6|131078|262172|0.00|0.99|1.0000|0.0000"},
        {"NO CHEF", "4|6|10|6|10|36|-0.33|0.71|0.7143|-0.3333"},
    };
    QTemporaryDir dir;
    std::vector<Horse> after = kBefore;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        after.push_back({int(10 + i), "FOAL", "1", "Colt", cases[i].sire});
    const StudBook book = bookOf(dir, "after.txt", after);
    const std::vector<ExportChange> changes =
        compareBooks(bookOf(dir, "before.txt", kBefore), book, table);
    ASSERT_EQ(changes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].sire);
        const ExportChange& c = changes[i];
        const AncestorNames line = sireLine(book.record(book.find(c.id)));
        ASSERT_TRUE(c.profile);
        EXPECT_EQ(*c.profile, profileOf(dosageGrid(table, line)));
        EXPECT_TRUE(c.figures.isEmpty());
        const PedigreeView view = pedigreeOf(table, line);
        QStringList shown;
        for (int k = 0; k < 8; ++k) shown << figureText(view.figures[size_t(k)]);
        const ExactFigures exact = exactFigures(profileOf(view.grid));
        shown << exactText(exact.di) << exactText(exact.cd);
        EXPECT_EQ(c.figureTexts(), shown);
        EXPECT_EQ(c.figureTexts().join(u'|').toStdString(), cases[i].texts);
        EXPECT_EQ(changeFields(c).mid(8), shown);
        // The same change as its line read back, which holds the texts.
        ExportChange asRead = c;
        asRead.profile.reset();
        asRead.figures = shown;
        EXPECT_EQ(asRead, c);
        asRead.figures[9] = QStringLiteral("0.0001");
        EXPECT_FALSE(asRead == c);
    }
    const QString path =
        writeChangeList(historyDir(dir.path()), QStringLiteral("2024-05-01 14:03:22"), changes);
    const std::vector<ExportChange> read = readChangeList(path);
    EXPECT_EQ(read, changes);
    ASSERT_EQ(read.size(), changes.size());
    EXPECT_FALSE(read[0].profile);
    EXPECT_EQ(read[0].figures, changes[0].figureTexts());
}

// A book that stopped at a problem: its horses after the problem are not called gone, and the
// list names the file and line.
TEST(ExportChanges, NamesTheProblemThatStoppedTheComparison) {
    QTemporaryDir dir;
    const StudBook before = bookOf(dir, "before.txt", kBefore);
    const QString path = dir.filePath(QStringLiteral("after.txt"));
    writeFile(path, breedingText({kBefore[0]}) + "2,\"MISS MAY\",2\r\n");
    const StudBook after = StudBook::fromBreedingFile(path);
    ASSERT_FALSE(after.problems().empty());
    const std::vector<ExportChange> changes = compareBooks(before, after, chefTable());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].change, QStringLiteral("stopped"));
    EXPECT_EQ(changes[0].was, after.problems()[0].message());
    EXPECT_TRUE(changes[0].was.contains(QStringLiteral("after.txt, line 5")))
        << changes[0].was.toStdString();
}

TEST(ExportChanges, FileNameOfAStamp) {
    EXPECT_EQ(historyFileName(QStringLiteral("2024-05-01 14:03:22")),
              QStringLiteral("2024-05-01 14-03-22.csv"));
    EXPECT_EQ(historyFileName(QStringLiteral("a/b\\c*?")), QStringLiteral("a-b-c--.csv"));
}

// A list written is read back as it was, texts with commas, quotes and Latin-1 letters too.
TEST(ExportChanges, WritesAndReadsAList) {
    QTemporaryDir dir;
    const QString history = historyDir(dir.path());
    std::vector<ExportChange> changes(3);
    changes[0] = {QStringLiteral("new"),
                  7,
                  QStringLiteral("RAIN, OR \"SHINE\""),
                  QStringLiteral("1"),
                  QStringLiteral("Colt"),
                  QStringLiteral("CAF\u00C9"),
                  QStringLiteral("DS"),
                  QString(),
                  {"0", "0", "4", "0", "0", "4", "0.00", "1.00", "1.0000", "0.0000"}};
    changes[1] = {QStringLiteral("changed"),
                  8,
                  QStringLiteral("B"),
                  QStringLiteral("2"),
                  QStringLiteral("Mare"),
                  QStringLiteral("S"),
                  QStringLiteral("D"),
                  QStringLiteral("name: A; sire: T"),
                  {}};
    changes[2].change = QStringLiteral("stopped");
    changes[2].was = QStringLiteral("file3, line 9: a bad record");
    const QString path = writeChangeList(history, QStringLiteral("2024-05-01 14:03:22"), changes);
    EXPECT_EQ(path, QDir(history).filePath(QStringLiteral("2024-05-01 14-03-22.csv")));
    EXPECT_TRUE(readFile(path).startsWith(
        "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\r\n"));
    EXPECT_EQ(readChangeList(path), changes);
    EXPECT_EQ(keptChangeLists(history), QStringList{path});
}

TEST(ExportChanges, ADamagedListIsNamedWithItsLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    const struct {
        const char* what;
        QByteArray bytes;
        qint64 line;
    } cases[] = {
        {"empty", "", 0},
        {"other headings", "a,b,c\r\n", 1},
        {"too few fields",
         "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\r\n"
         "new,1,A\r\n",
         2},
        {"no such change",
         "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\r\n"
         "gone,1,A,1,Colt,S,D,,,,,,,,,,,\r\nlost,1,A,1,Colt,S,D,,,,,,,,,,,\r\n",
         3},
        {"an ID that is no number",
         "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\r\n"
         "gone,x,A,1,Colt,S,D,,,,,,,,,,,\r\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        const FileError e = thrownFileError([&] { readChangeList(path); });
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.path(), QDir::toNativeSeparators(path));
    }
}

// The 51st list removes the oldest; the 50 newest stay.
TEST(ExportChanges, KeepsTheLastFiftyLists) {
    QTemporaryDir dir;
    const QString history = historyDir(dir.path());
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 1;
    for (int n = 0; n < 51; ++n)
        writeChangeList(history, QStringLiteral("2024-05-01 14:%1:00").arg(n, 2, 10, QChar(u'0')),
                        changes);
    const QStringList kept = keptChangeLists(history);
    ASSERT_EQ(kept.size(), 50);
    EXPECT_EQ(QFileInfo(kept.first()).fileName(), QStringLiteral("2024-05-01 14-50-00.csv"));
    EXPECT_EQ(QFileInfo(kept.last()).fileName(), QStringLiteral("2024-05-01 14-01-00.csv"));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(history).filePath(QStringLiteral("2024-05-01 14-00-00.csv"))));
}

// A file where the history folder should be: the error names the folder, nothing is written.
TEST(ExportChanges, AnUnwritableHistoryFolderIsNamed) {
    QTemporaryDir dir;
    const QString history = historyDir(dir.path());
    writeFile(history, "not a folder");
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 1;
    const FileError e = thrownFileError(
        [&] { writeChangeList(history, QStringLiteral("2024-05-01 14:03:22"), changes); });
    EXPECT_EQ(e.path(), QDir::toNativeSeparators(history));
    EXPECT_EQ(readFile(history), QByteArray("not a folder"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("history")});
}

namespace {

// A data folder whose breeding file is cut by a real ChunkStore.
struct DataFolder {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    ChunkStore store{paths};

    RecordedChanges cut(const std::vector<Horse>& horses, const QString& stamp) {
        writeFile(paths.breedingFile(), breedingText(horses));
        return cutRecordingChanges(paths, stamp, chefTable(),
                                   [&](const CutSteps& steps) { store.cut(stamp, {}, {}, steps); });
    }
    QStringList lists() const { return keptChangeLists(historyDir(paths.dataDir)); }
};

}  // namespace

TEST(ExportChanges, TheFirstCutRecordsNoList) {
    DataFolder data;
    const RecordedChanges recorded = data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    EXPECT_FALSE(recorded.compared);
    EXPECT_TRUE(recorded.listPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
    EXPECT_TRUE(data.store.isCurrent(QStringLiteral("2024-05-01 14:00:00")));
}

TEST(ExportChanges, ANewExportIsComparedWithTheChunksItReplaces) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    const RecordedChanges recorded =
        data.cut({kBefore[0], kBefore[1], {4, "FOUR", "1", "Colt", "SIRE B"}},
                 QStringLiteral("2024-05-02 09:30:00"));
    EXPECT_TRUE(recorded.compared);
    EXPECT_FALSE(recorded.problem);
    const QStringList expected{"new|4|FOUR|1|Colt|SIRE B|DAMSIRE||0|0|0|0|0|0|--|--",
                               "gone|3|OLD TIMER|9|Horse|SIRE B|DAMSIRE"};
    EXPECT_EQ(rows(recorded.changes), expected);
    EXPECT_EQ(data.lists(), QStringList{recorded.listPath});
    EXPECT_EQ(QFileInfo(recorded.listPath).fileName(), QStringLiteral("2024-05-02 09-30-00.csv"));
    EXPECT_EQ(rows(readChangeList(recorded.listPath)), expected);

    // A new export with the same horses changes nothing and records no list.
    const RecordedChanges same =
        data.cut({kBefore[0], kBefore[1], {4, "FOUR", "1", "Colt", "SIRE B"}},
                 QStringLiteral("2024-05-03 09:30:00"));
    EXPECT_TRUE(same.compared);
    EXPECT_TRUE(same.changes.empty());
    EXPECT_EQ(data.lists().size(), 1);
}

// A book of the chunk files kept by the caller is compared from instead of reading them again;
// the new chunk files' book comes back with the changes.
TEST(ExportChanges, ComparesFromAKeptBookAndHandsTheNewOneBack) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    QTemporaryDir other;
    // The kept book differs from the chunk files in horse 2's name: the list shows it was used.
    auto kept = std::make_shared<const StudBook>(bookOf(
        other, "kept.txt", {kBefore[0], {2, "MAY QUEEN", "2", "Filly", "SIRE B"}, kBefore[2]}));
    writeFile(data.paths.breedingFile(), breedingText(kBefore));
    const RecordedChanges recorded = cutRecordingChanges(
        data.paths, QStringLiteral("2024-05-02 09:30:00"), chefTable(),
        [&](const CutSteps& steps) {
            data.store.cut(QStringLiteral("2024-05-02 09:30:00"), {}, {}, steps);
        },
        kept);
    EXPECT_EQ(rows(recorded.changes),
              QStringList{"changed|2|MISS MAY|2|Filly|SIRE B|DAMSIRE|name: MAY QUEEN"});
    ASSERT_NE(recorded.book, nullptr);
    EXPECT_EQ(recorded.book->size(), 3);
    EXPECT_EQ(recorded.book->text(recorded.book->name(1)), QStringLiteral("MISS MAY"));
}

TEST(ExportChanges, AFailedCutRecordsNoList) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    QFile::remove(data.paths.breedingFile());
    EXPECT_FALSE(QFileInfo::exists(data.paths.breedingFile()));
    const FileError e = thrownFileError([&] {
        cutRecordingChanges(data.paths, QStringLiteral("2024-05-02 09:30:00"), chefTable(),
                            [&](const CutSteps& steps) {
                                data.store.cut(QStringLiteral("2024-05-02 09:30:00"), {}, {},
                                               steps);
                            });
    });
    EXPECT_FALSE(e.message().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
    EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 3);
}

// The cut succeeds although the list cannot be written; the problem names the folder.
TEST(ExportChanges, AnUnwritableHistoryFolderLeavesTheCutDone) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    const QString history = historyDir(data.paths.dataDir);
    writeFile(history, "in the way");
    const RecordedChanges recorded = data.cut({kBefore[0]}, QStringLiteral("2024-05-02 09:30:00"));
    ASSERT_TRUE(recorded.problem);
    EXPECT_EQ(recorded.problem->path(), QDir::toNativeSeparators(history));
    EXPECT_TRUE(recorded.listPath.isEmpty());
    EXPECT_EQ(rows(recorded.changes).size(), 2);
    EXPECT_TRUE(data.store.isCurrent(QStringLiteral("2024-05-02 09:30:00")));
    EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 1);
    EXPECT_EQ(readFile(history), QByteArray("in the way"));
}

namespace {

// readChangeList, a FileError failing the test with its message rather than ending it.
std::vector<ExportChange> readBack(const QString& path) {
    try {
        return readChangeList(path);
    } catch (const FileError& e) {
        ADD_FAILURE() << e.message().toStdString();
        return {};
    }
}

// One horse's four lines in a chunk file, its name and sire quoted as the field reader reads
// them (inner quotes doubled); the bytes are Latin-1.
QByteArray chunkRecord(qint32 id, const QByteArray& name, const QByteArray& sire = "SIRE A") {
    const QByteArray n = QByteArray::number(id);
    QByteArray quotedName = name;
    quotedName.replace("\"", "\"\"");
    return n + ",\"" + quotedName + "\",3,Colt\r\n" + n + ",\"" + sire + "\",SS,SDS,SSS\r\n" + n +
           ",DAMSIRE,DSS,0,0\r\n" + n + ",DDS,0,0,Bay\r\n";
}

// Nine chunk files written as given (the rest empty), read by StudBook::fromChunks.
struct ChunkFolder {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};

    explicit ChunkFolder(const std::vector<QByteArray>& chunks) {
        QDir().mkpath(paths.chunkDir());
        for (int k = 0; k < kChunks; ++k)
            writeFile(paths.chunkFile(k),
                      k < int(chunks.size()) ? chunks[std::size_t(k)] : QByteArray());
    }
    StudBook book() const { return StudBook::fromChunks(paths); }
};

}  // namespace

// Every kind of row the comparison makes, from real chunk files, is read back from its list
// exactly as it was: names with commas, quotes, spaces at either end and Latin-1 letters, a new
// foal with ID 0, and the "stopped" row of a damaged chunk record, whose text holds a line break.
TEST(ExportChanges, EveryKindOfRowReadsBackFromItsList) {
    const struct {
        const char* what;
        QByteArray name;  // Latin-1
        qint32 foal;      // the new foal's ID
    } cases[] = {
        {"a comma, a Latin-1 letter and a trailing space", "CAF\xC9, NOIR ", 3},
        {"quotes", "RAIN \"OR\" SHINE", 4},
        {"spaces at both ends, a foal with ID 0", " \xC5SA \xD6ST ", 0},
        {"a comma and a quote together", "A,\"B\",C", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.name);
        const ChunkFolder before({chunkRecord(1, c.name) + chunkRecord(2, c.name + " SENIOR"),
                                  chunkRecord(10000, "STEADY")});
        const ChunkFolder after(
            {chunkRecord(c.foal, c.name + " FOAL") + chunkRecord(1, c.name + " II"),
             chunkRecord(10000, "STEADY") + "10001,\"BROKEN\",2\r\n"});
        const StudBook afterBook = after.book();
        ASSERT_EQ(afterBook.problems().size(), 1u);
        const QString stop = QDir::toNativeSeparators(after.paths.chunkFile(1)) +
                             QStringLiteral(
                                 ", line 5:\nthe file ends where a text was expected (in "
                                 "the record that begins on line 5)");
        EXPECT_EQ(afterBook.problems()[0].message(), stop);

        const std::vector<ExportChange> changes =
            compareBooks(before.book(), afterBook, chefTable());
        const QStringList expected{
            QStringLiteral("new|%1|%2 FOAL|3|Colt|SIRE A|DAMSIRE||0|0|4|0|0|4|0.00|1.00|1.0000|"
                           "0.0000")
                .arg(c.foal)
                .arg(name),
            QStringLiteral("gone|2|%1 SENIOR|3|Colt|SIRE A|DAMSIRE").arg(name),
            QStringLiteral("changed|1|%1 II|3|Colt|SIRE A|DAMSIRE|name: %1").arg(name),
            QStringLiteral("stopped|||||||") + stop,
        };
        EXPECT_EQ(rows(changes), expected);

        QTemporaryDir dir;
        const QString path =
            writeChangeList(historyDir(dir.path()), QStringLiteral("2027-01-02 22:24:53"), changes);
        EXPECT_EQ(readBack(path), changes);
        // One change at a time too, so that a fault in one kind names that kind.
        for (const ExportChange& change : changes) {
            SCOPED_TRACE(change.change.toStdString());
            QTemporaryDir one;
            EXPECT_EQ(readBack(writeChangeList(one.path(), QStringLiteral("2027-01-02 22:24:53"),
                                               {change})),
                      std::vector<ExportChange>{change});
        }
    }
}

// A list that does not read names the line its bad record begins on, counting the lines that
// quoted fields before it hold.
TEST(ExportChanges, ABadRecordIsNamedByTheLineItBeginsOn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    const QByteArray headings =
        "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\r\n";
    const QByteArray stopped = "stopped,,,,,,,\"file1, line 5:\nthe file ends\",,,,,,,,,,\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        qint64 line;
        QString problem;
    } cases[] = {
        {"too few fields after a stop of two lines", headings + stopped + "gone,1,A\r\n", 4,
         "expected 18 fields"},
        {"a quote not closed", headings + stopped + "gone,1,\"A,1,Colt,S,D,,,,,,,,,,,\r\n", 4,
         "a quoted field is not closed"},
        {"a quoted field that runs into the next record, with LF line ends",
         "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\n"
         "gone,1,\"A\nB\"x,1,Colt,S,D,,,,,,,,,,,\n",
         2, "a closing quote followed by neither a comma nor a line end"},
        {"an unknown change after a stop",
         headings + stopped + "lost,1,A,1,Colt,S,D,,,,,,,,,,,\r\n", 4,
         "not a change: \"lost,1,A,1,Colt,S,D,,,,,,,,,,,\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        const FileError e = thrownFileError([&] { readChangeList(path); });
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.problem(), c.problem);
        EXPECT_EQ(e.path(), QDir::toNativeSeparators(path));
    }
    // The stop itself reads, with its line break.
    writeFile(path, headings + stopped);
    const std::vector<ExportChange> read = readBack(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].was, QStringLiteral("file1, line 5:\nthe file ends"));
}

// The newest first: by the date-time of the names, and for one name the later copies first.
TEST(ExportChanges, KeptListsComeNewestFirstWithTheirCopies) {
    const struct {
        const char* what;
        QStringList files;  // written in this order
        QStringList expected;
    } cases[] = {
        {"date-times",
         {"2024-05-01 14-00-00.csv", "2025-01-01 00-00-00.csv", "2024-12-31 23-59-59.csv"},
         {"2025-01-01 00-00-00.csv", "2024-12-31 23-59-59.csv", "2024-05-01 14-00-00.csv"}},
        {"copies of one name: (10) first, then (9)",
         {"2027-01-02 22-24-53.csv", "2027-01-02 22-24-53 (2).csv", "2027-01-02 22-24-53 (9).csv",
          "2027-01-02 22-24-53 (10).csv"},
         {"2027-01-02 22-24-53 (10).csv", "2027-01-02 22-24-53 (9).csv",
          "2027-01-02 22-24-53 (2).csv", "2027-01-02 22-24-53.csv"}},
        {"copies among other date-times",
         {"2027-01-03 00-00-00.csv", "2027-01-02 22-24-53 (2).csv", "2027-01-02 22-24-53.csv",
          "2027-01-02 22-24-52.csv", "2027-01-02 22-24-52 (3).csv"},
         {"2027-01-03 00-00-00.csv", "2027-01-02 22-24-53 (2).csv", "2027-01-02 22-24-53.csv",
          "2027-01-02 22-24-52 (3).csv", "2027-01-02 22-24-52.csv"}},
        {"no other files",
         {"2024-05-01 14-00-00.csv", "notes.txt", "2024-05-01 14-00-00.csv.part"},
         {"2024-05-01 14-00-00.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (const QString& file : c.files) writeFile(dir.filePath(file), "x");
        QStringList expected;
        for (const QString& file : c.expected) expected << dir.filePath(file);
        EXPECT_EQ(keptChangeLists(dir.path()), expected);
    }
}

// A list already kept under the name is never written over: the new one takes the copy after
// the highest kept, and every list kept stays as it was, byte for byte.
TEST(ExportChanges, ASecondListOfTheSameNameIsKeptBesideTheFirst) {
    const QString stamp = QStringLiteral("2027-01-02 22:24:53");
    const struct {
        const char* what;
        QStringList kept;  // files in the folder before the list is written
        QString expected;  // the name it is written as
    } cases[] = {
        {"none kept", {}, "2027-01-02 22-24-53.csv"},
        {"the plain name kept", {"2027-01-02 22-24-53.csv"}, "2027-01-02 22-24-53 (2).csv"},
        {"two kept",
         {"2027-01-02 22-24-53.csv", "2027-01-02 22-24-53 (2).csv"},
         "2027-01-02 22-24-53 (3).csv"},
        {"nine kept, the tenth",
         {"2027-01-02 22-24-53.csv", "2027-01-02 22-24-53 (9).csv"},
         "2027-01-02 22-24-53 (10).csv"},
        {"the plain one removed by hand: after the highest still",
         {"2027-01-02 22-24-53 (2).csv"},
         "2027-01-02 22-24-53 (3).csv"},
        {"another date-time's lists do not count",
         {"2027-01-02 22-24-52.csv", "2027-01-02 22-24-52 (2).csv"},
         "2027-01-02 22-24-53.csv"},
    };
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 7;
    changes[0].name = QStringLiteral("NEW LIST");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (const QString& file : c.kept) writeFile(dir.filePath(file), file.toUtf8());
        const QString path = writeChangeList(dir.path(), stamp, changes);
        EXPECT_EQ(path, dir.filePath(c.expected));
        EXPECT_EQ(readBack(path), changes);
        for (const QString& file : c.kept) EXPECT_EQ(readFile(dir.filePath(file)), file.toUtf8());
        EXPECT_EQ(keptChangeLists(dir.path()).size(), c.kept.size() + 1);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  c.kept.size() + 1);  // no temporary file left
    }

    // Written three times: three lists, the newest first.
    QTemporaryDir dir;
    QByteArray first;
    for (int n = 1; n <= 3; ++n) {
        changes[0].id = n;
        writeChangeList(dir.path(), stamp, changes);
        if (n == 1) first = readFile(dir.filePath(QStringLiteral("2027-01-02 22-24-53.csv")));
    }
    const QStringList kept = keptChangeLists(dir.path());
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(QFileInfo(kept[0]).fileName(), QStringLiteral("2027-01-02 22-24-53 (3).csv"));
    EXPECT_EQ(rows(readBack(kept[0])), QStringList{"gone|3|NEW LIST"});
    EXPECT_EQ(rows(readBack(kept[1])), QStringList{"gone|2|NEW LIST"});
    EXPECT_EQ(readFile(kept[2]), first);
}

// A new list that is older by its name than every kept one still stays; the oldest others go.
TEST(ExportChanges, ThePruningKeepsTheListJustWritten) {
    QTemporaryDir dir;
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 1;
    for (const char* stamp : {"2027-01-02 10:00:00", "2027-01-02 10:00:00", "2027-01-03 10:00:00"})
        writeChangeList(dir.path(), QLatin1String(stamp), changes, 3);
    const QString older =
        writeChangeList(dir.path(), QStringLiteral("2026-01-01 10:00:00"), changes, 3);
    const QStringList expected{dir.filePath("2027-01-03 10-00-00.csv"),
                               dir.filePath("2027-01-02 10-00-00 (2).csv"), older};
    EXPECT_EQ(keptChangeLists(dir.path()), expected);
    // A newer one removes the oldest: the plain name after its copy.
    writeChangeList(dir.path(), QStringLiteral("2027-01-04 10:00:00"), changes, 3);
    const QStringList after{dir.filePath("2027-01-04 10-00-00.csv"),
                            dir.filePath("2027-01-03 10-00-00.csv"),
                            dir.filePath("2027-01-02 10-00-00 (2).csv")};
    EXPECT_EQ(keptChangeLists(dir.path()), after);
}

TEST(ExportChanges, AStampIsADateTimeAsTheBreedingFileGivesIt) {
    const struct {
        const char* text;
        bool stamp;
    } cases[] = {
        {"2024-05-01 14:03:22", true},
        {"2024-02-29 23:59:59", true},
        {"2024-02-30 10:00:00", false},
        {"2023-02-29 10:00:00", false},
        {"2024-05-01 24:00:00", false},
        {"2024-05-01 14:60:00", false},
        {"2024-5-01 14:03:22", false},
        {"2024-05-01T14:03:22", false},
        {"2024-05-01 14:03", false},
        {" 2024-05-01 14:03:22", false},
        {"2024-05-01 14:03:22 ", false},
        {"", false},
        {"yesterday", false},
        {"2024-05-01 14-03-22", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isStampText(QLatin1String(c.text)), c.stamp) << c.text;
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "x");
    EXPECT_TRUE(isStampText(fileDateTimeText(dir.filePath("file"))));
}

namespace {

const std::vector<Horse> kAfter = {kBefore[0], kBefore[1], {4, "FOUR", "1", "Colt", "SIRE B"}};
const QStringList kAfterRows{"new|4|FOUR|1|Colt|SIRE B|DAMSIRE||0|0|0|0|0|0|--|--",
                             "gone|3|OLD TIMER|9|Horse|SIRE B|DAMSIRE"};

}  // namespace

// A list comes only from a whole earlier export: all nine chunk files and a stamp file that
// names another breeding file's date-time. A damaged chunk record still gives the list of what
// could be compared, its stop named.
TEST(ExportChanges, AListComesOnlyFromAWholeEarlierExport) {
    const QString first = QStringLiteral("2024-05-01 14:00:00");
    const QString next = QStringLiteral("2024-05-02 09:30:00");
    const struct {
        const char* what;
        std::function<void(const DataPaths&)> change;  // what is done to the first export
        bool compared;
        QStringList rows;  // of the list, "%CHUNK0%" for the message of file0's damage
    } cases[] = {
        {"all nine chunks and a good stamp", [](const DataPaths&) {}, true, kAfterRows},
        {"a chunk file missing",
         [](const DataPaths& p) { QFile::remove(p.chunkFile(3)); },
         false,
         {}},
        {"only file8",
         [](const DataPaths& p) {
             for (int k = 0; k < 8; ++k) QFile::remove(p.chunkFile(k));
         },
         false,
         {}},
        {"no stamp file", [](const DataPaths& p) { QFile::remove(p.stampFile()); }, false, {}},
        {"an empty stamp file",
         [](const DataPaths& p) { writeFile(p.stampFile(), ""); },
         false,
         {}},
        {"a stamp not closed by its comma",
         [](const DataPaths& p) { writeFile(p.stampFile(), "2024-05-01 14:00:00"); },
         false,
         {}},
        {"a stamp that is no date-time",
         [](const DataPaths& p) { writeFile(p.stampFile(), "yesterday,"); },
         false,
         {}},
        {"a stamp of a day that is none",
         [](const DataPaths& p) { writeFile(p.stampFile(), "2024-02-30 14:00:00,"); },
         false,
         {}},
        {"a lone comma", [](const DataPaths& p) { writeFile(p.stampFile(), ","); }, false, {}},
        {"the new breeding file's own stamp",
         [](const DataPaths& p) { writeFile(p.stampFile(), "2024-05-02 09:30:00,"); },
         false,
         {}},
        {"a stamp with an editor's line end after its comma",
         [](const DataPaths& p) { writeFile(p.stampFile(), "2024-05-01 14:00:00,\r\n"); }, true,
         kAfterRows},
        {"a damaged record in file0",
         [](const DataPaths& p) {
             writeFile(p.chunkFile(0), readFile(p.chunkFile(0)) + "4,\"BROKEN\",2\r\n");
         },
         true,
         {"gone|3|OLD TIMER|9|Horse|SIRE B|DAMSIRE", "stopped|||||||%CHUNK0%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder data;
        data.cut(kBefore, first);
        c.change(data.paths);
        const RecordedChanges recorded = data.cut(kAfter, next);
        EXPECT_TRUE(data.store.isCurrent(next));  // the cut is done in every case
        EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 3);
        EXPECT_EQ(recorded.compared, c.compared);
        // No book is read when the caller kept none: the chunk files are compared as they are.
        EXPECT_EQ(recorded.book, nullptr);
        QStringList expected = c.rows;
        expected.replaceInStrings(
            QStringLiteral("%CHUNK0%"),
            QDir::toNativeSeparators(data.paths.chunkFile(0)) +
                QStringLiteral(", line 13:\nthe file ends where a text was expected "
                               "(in the record that begins on line 13)"));
        EXPECT_EQ(rows(recorded.changes), expected);
        EXPECT_FALSE(recorded.problem);
        if (c.compared) {
            EXPECT_EQ(data.lists(), QStringList{recorded.listPath});
            EXPECT_EQ(QFileInfo(recorded.listPath).fileName(),
                      QStringLiteral("2024-05-02 09-30-00.csv"));
            EXPECT_EQ(readBack(recorded.listPath), recorded.changes);
        } else {
            EXPECT_TRUE(recorded.listPath.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
        }
    }
}

// A kept book of the chunk files is no earlier export by itself: without a stamp file there is
// no list.
TEST(ExportChanges, AKeptBookWithoutAStampFileRecordsNoList) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    auto kept = std::make_shared<const StudBook>(StudBook::fromChunks(data.paths));
    QFile::remove(data.paths.stampFile());
    writeFile(data.paths.breedingFile(), breedingText(kAfter));
    const RecordedChanges recorded = cutRecordingChanges(
        data.paths, QStringLiteral("2024-05-02 09:30:00"), chefTable(),
        [&](const CutSteps& steps) {
            data.store.cut(QStringLiteral("2024-05-02 09:30:00"), {}, {}, steps);
        },
        kept);
    EXPECT_FALSE(recorded.compared);
    EXPECT_TRUE(recorded.changes.empty());
    EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
}

// The same breeding file cut again after another one: a second list beside the first, which
// stays as it was on disk.
TEST(ExportChanges, TheSameStampCutTwiceKeepsBothLists) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    const RecordedChanges once = data.cut(kAfter, QStringLiteral("2024-05-02 09:30:00"));
    ASSERT_FALSE(once.listPath.isEmpty());
    const QByteArray firstBytes = readFile(once.listPath);
    const RecordedChanges between = data.cut(kBefore, QStringLiteral("2024-05-03 08:00:00"));
    ASSERT_FALSE(between.listPath.isEmpty());
    const RecordedChanges again = data.cut({kBefore[0], {4, "FOUR", "1", "Colt", "SIRE A"}},
                                           QStringLiteral("2024-05-02 09:30:00"));
    EXPECT_TRUE(again.compared);
    EXPECT_EQ(QFileInfo(again.listPath).fileName(), QStringLiteral("2024-05-02 09-30-00 (2).csv"));
    EXPECT_EQ(readFile(once.listPath), firstBytes);
    EXPECT_EQ(rows(readBack(once.listPath)), kAfterRows);
    EXPECT_EQ(readBack(again.listPath), again.changes);
    EXPECT_EQ(rows(again.changes),
              (QStringList{"new|4|FOUR|1|Colt|SIRE A|DAMSIRE||0|0|4|0|0|4|0.00|1.00|1.0000|0.0000",
                           "gone|2|MISS MAY|2|Filly|SIRE B|DAMSIRE",
                           "gone|3|OLD TIMER|9|Horse|SIRE B|DAMSIRE"}));
    EXPECT_EQ(data.lists(), (QStringList{between.listPath, again.listPath, once.listPath}));
}

namespace {

// Every entry of a folder, hidden ones too, by name.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// n changes of one kind, or of every kind in turn for "mixed", with texts that need quotes,
// Latin-1 letters, and stops whose text holds line breaks.
std::vector<ExportChange> manyChanges(const QString& kind, int n) {
    const QStringList kinds{"new", "gone", "changed", "stopped"};
    std::vector<ExportChange> changes;
    for (int i = 0; i < n; ++i) {
        ExportChange c;
        c.change = kind == QLatin1String("mixed") ? kinds[i % 4] : kind;
        if (c.change == QLatin1String("stopped")) {
            c.was = QStringLiteral("file%1, line %2:\r\nthe file ends where a text was expected")
                        .arg(i % 9)
                        .arg(i);
        } else {
            c.id = i + 1;
            c.name = QStringLiteral("CAF\u00C9 \"%1\", NOIR").arg(i);
            c.age = QString::number(i % 20);
            c.sex = QStringLiteral("Filly");
            c.sire = QStringLiteral("SIRE %1").arg(i % 500);
            c.damSire = QStringLiteral("DAM SIRE %1").arg(i % 700);
        }
        if (c.change == QLatin1String("changed"))
            c.was = QStringLiteral("name: OLD %1; sire: SIRE X").arg(i);
        if (c.change == QLatin1String("new"))
            c.figures = QStringList{QString::number(i % 9),
                                    "2",
                                    "3",
                                    "1",
                                    "0",
                                    "16",
                                    "0.75",
                                    "3.57",
                                    "3.5714",
                                    "0.7500"};
        changes.push_back(std::move(c));
    }
    return changes;
}

}  // namespace

// The program's own lists are named by a real date-time, with " (N)" from 2 on for a copy;
// nothing else in the history folder is one.
TEST(ExportChanges, TheProgramsOwnListNames) {
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"2024-05-01 14-00-00.csv", true},
        {"2024-05-01 14-00-00 (2).csv", true},
        {"2024-05-01 14-00-00 (10).csv", true},
        {"2024-05-01 14-00-00 (123456789).csv", true},
        {"2024-05-01 14-00-00 (1).csv", false},
        {"2024-05-01 14-00-00 (02).csv", false},
        {"2024-05-01 14-00-00 (0).csv", false},
        {"2024-05-01 14-00-00 (1234567890).csv", false},
        {"2024-05-01 14-00-00 (x).csv", false},
        {"2024-05-01 14-00-00(2).csv", false},
        {"2024-05-01 14-00-00 (2) .csv", false},
        {"2024-05-01 14-00-00 copy.csv", false},
        {"2024-05-01 14-00-00.CSV", false},
        {"2024-05-01 14-00-00.csv.bak", false},
        {"2024-05-01 14:00:00.csv", false},
        {"x2024-05-01 14-00-00.csv", false},
        {"2024-02-30 10-00-00.csv", false},
        {"2024-05-01 24-00-00.csv", false},
        {"2024-5-01 14-00-00.csv", false},
        {"notes.csv", false},
        {".csv", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isKeptListName(QLatin1String(c.name)), c.kept) << c.name;
}

// Keeping the newest lists removes only the program's own: a user's CSV files in the history
// folder are neither listed, nor counted, nor removed, whatever their names sort as.
TEST(ExportChanges, KeepingTheNewestListsLeavesTheUsersFiles) {
    const char* const userFiles[] = {
        "notes.csv",
        "0 oldest.csv",
        "2024-05-01 14-00-00 (1).csv",
        "2024-05-01 14-00-00 (02).csv",
        "2024-02-30 10-00-00.csv",
        "zzz newest.csv",
        "2024-05-01 14-00-00 copy.csv",
    };
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 1;
    for (const char* userFile : userFiles) {
        SCOPED_TRACE(userFile);
        QTemporaryDir dir;
        const QString mine = dir.filePath(QLatin1String(userFile));
        writeFile(mine, "my own notes\r\n");
        QStringList written;
        for (const char* stamp : {"2024-05-01 14:00:00", "2024-05-02 14:00:00",
                                  "2024-05-03 14:00:00", "2024-05-04 14:00:00"})
            written << writeChangeList(dir.path(), QLatin1String(stamp), changes, 3);
        EXPECT_EQ(keptChangeLists(dir.path()), (QStringList{written[3], written[2], written[1]}));
        EXPECT_EQ(readFile(mine), QByteArray("my own notes\r\n"));
        EXPECT_FALSE(QFileInfo::exists(written[0]));
        EXPECT_EQ(entriesOf(dir.path()).size(), 4);
    }
}

// A list of any kind of row takes at most three times its file's bytes once read (about once
// its bytes: no text object per field), and reads back as written; a list longer than a chunk
// of the reading too.
TEST(ExportChanges, AListReadIsHeldInAboutItsFileSize) {
    for (const char* kind : {"new", "gone", "changed", "stopped", "mixed"}) {
        SCOPED_TRACE(kind);
        QTemporaryDir dir;
        const std::vector<ExportChange> changes = manyChanges(QLatin1String(kind), 3000);
        const QString path =
            writeChangeList(dir.path(), QStringLiteral("2024-05-01 14:00:00"), changes);
        const qint64 fileSize = QFileInfo(path).size();
        ASSERT_GT(fileSize, 64 * 1024);
        const ChangeList list = ChangeList::fromFile(path);
        EXPECT_EQ(list.size(), 3000);
        EXPECT_LE(list.memoryBytes(), 3 * fileSize) << list.memoryBytes() << " for " << fileSize;
        EXPECT_EQ(list, ChangeList(changes));
        EXPECT_EQ(list.changes(), changes);
        EXPECT_EQ(readChangeList(path), changes);
    }
}

// The line of a bad record far into a list counts every line before it, those in quoted
// fields of earlier chunks too.
TEST(ExportChanges, ABadRecordFarIntoAListIsNamedByItsLine) {
    QTemporaryDir dir;
    const std::vector<ExportChange> changes = manyChanges(QStringLiteral("mixed"), 4000);
    const QString path =
        writeChangeList(dir.path(), QStringLiteral("2024-05-01 14:00:00"), changes);
    const QByteArray good = readFile(path);
    // 4001 records, each stop two lines.
    const qint64 lines = 4001 + 1000;
    ASSERT_EQ(good.count('\n'), lines);
    const struct {
        const char* what;
        QByteArray bad;
        QString problem;
    } cases[] = {
        {"too few fields", "gone,1,A\r\n", "expected 18 fields"},
        {"a quote not closed", "gone,1,\"A,1\r\nColt\r\n", "a quoted field is not closed"},
        {"no such change", "lost,1,A,1,Colt,S,D,,,,,,,,,,,\r\n",
         "not a change: \"lost,1,A,1,Colt,S,D,,,,,,,,,,,\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, good + c.bad);
        const FileError e = thrownFileError([&] { ChangeList::fromFile(path); });
        EXPECT_EQ(e.path(), shown(path));
        EXPECT_EQ(e.line(), lines + 1);
        EXPECT_EQ(e.problem(), c.problem);
    }
}

// A list is read only from a regular file: a FIFO would block the read, a folder is none.
TEST(ExportChanges, OnlyARegularFileIsReadAsAList) {
    QTemporaryDir dir;
    std::vector<QString> paths{dir.filePath(QStringLiteral("2024-05-01 14-00-00.csv"))};
    QDir().mkpath(paths[0]);
#ifdef Q_OS_UNIX
    paths.push_back(dir.filePath(QStringLiteral("2024-05-02 14-00-00.csv")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(paths[1]).constData(), 0600), 0);
#endif
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const FileError e = thrownFileError([&] { ChangeList::fromFile(path); });
        EXPECT_EQ(e.path(), shown(path));
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(e.problem(), QStringLiteral("cannot be read: it is not a regular file"));
    }
    // Neither is a kept list.
    EXPECT_EQ(keptChangeLists(dir.path()), QStringList());
}

// A list is kept only in a folder, and only under a date-time: what stands where the history
// folder goes and is no folder, and a stamp that is no date-time, are named, and nothing is
// written.
TEST(ExportChanges, RefusesWhatCannotHoldOrNameAList) {
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 1;
    struct Case {
        QString what;
        std::function<void(const QString& history)> make;
        QString stamp;
        QString problem;
    };
    std::vector<Case> cases{
        {"a file", [](const QString& h) { writeFile(h, "in the way"); }, "2024-05-01 14:00:00",
         "a file stands where the history folder goes"},
        {"a stamp that is no date-time", [](const QString&) {}, "a/b\\c*?",
         "no list is named by \"a/b\\c*?\": it is no date-time"},
        {"an empty stamp", [](const QString&) {}, "",
         "no list is named by \"\": it is no date-time"},
    };
#ifdef Q_OS_UNIX
    const QString neither = QStringLiteral(
        "something that is neither a file nor a folder stands where the history folder goes");
    cases.push_back(
        {"a FIFO",
         [](const QString& h) { ASSERT_EQ(::mkfifo(QFile::encodeName(h).constData(), 0600), 0); },
         "2024-05-01 14:00:00", neither});
    if (QFileInfo::exists(QStringLiteral("/dev/null")))
        cases.push_back(
            {"a link to a device",
             [](const QString& h) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), h)); },
             "2024-05-01 14:00:00", neither});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        QTemporaryDir dir;
        const QString history = historyDir(dir.path());
        c.make(history);
        const QStringList before = entriesOf(dir.path());
        const FileError e = thrownFileError([&] { writeChangeList(history, c.stamp, changes); });
        EXPECT_EQ(e.path(), shown(history));
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(e.problem(), c.problem);
        EXPECT_EQ(entriesOf(dir.path()), before);
        if (QFileInfo(history).isDir()) EXPECT_EQ(entriesOf(history), QStringList());
    }
}

// A history folder that fills up (here a file-size limit, as a full disk) is named with the
// system's reason, wherever the list falls short: no part of the new list is left, and the lists
// kept stay as they were.
TEST(ExportChanges, AFullHistoryFolderIsNamedWithTheSystemsReason) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    const std::vector<ExportChange> changes = manyChanges(QStringLiteral("mixed"), 2000);
    for (const qint64 limit : {qint64(0), qint64(100), qint64(70000)}) {
        SCOPED_TRACE(limit);
        QTemporaryDir dir;
        const QString history = historyDir(dir.path());
        const QString kept =
            writeChangeList(history, QStringLiteral("2024-05-01 14:00:00"), {changes[1]});
        const QByteArray keptBytes = readFile(kept);
        FileError e(QString(), 0, QString());
        {
            FileSizeLimit low(limit);
            e = thrownFileError(
                [&] { writeChangeList(history, QStringLiteral("2024-05-02 14:00:00"), changes); });
        }
        EXPECT_EQ(e.path(), shown(history));
        EXPECT_EQ(e.problem(),
                  QStringLiteral("the history folder cannot be written: File too large"));
        EXPECT_EQ(entriesOf(history), QStringList{QFileInfo(kept).fileName()});
        EXPECT_EQ(readFile(kept), keptBytes);
    }
}

namespace {

// What a program killed at a point of the cut leaves: the files as that point left them.
struct Killed {};

// The chunk files' bytes, file0 to file8; an empty text for one that is missing.
std::vector<QByteArray> chunkBytes(const DataPaths& paths) {
    std::vector<QByteArray> bytes;
    for (int k = 0; k < kChunks; ++k)
        bytes.push_back(QFileInfo(paths.chunkFile(k)).isFile() ? readFile(paths.chunkFile(k))
                                                               : QByteArray());
    return bytes;
}

const char* stepName(CutStep step) {
    switch (step) {
        case CutStep::NewChunksWritten:
            return "the new chunk files written";
        case CutStep::BeforeMovesDone:
            return "the steps before the moves done";
        case CutStep::EarlierMarked:
            return "the earlier chunks' folder marked";
        case CutStep::StampRemoved:
            return "the stamp removed";
        case CutStep::MarkedReplacing:
            return "the chunks marked as being replaced";
        case CutStep::ChunkMoved:
            return "a chunk moved";
        case CutStep::RecordWritten:
            return "the record written";
        case CutStep::StampWritten:
            return "the stamp written";
    }
    return "";
}

}  // namespace

// A program killed at any point of a cut that records a list: the next start cuts again as
// needed, or makes the list the cut left to make, and ends with the chunks and the stamp of a
// clean cut and exactly one list, the same bytes as a clean cut's, and no earlier chunks aside.
TEST(ExportChanges, ACutKilledAtAnyPointLeavesOneListAfterTheNextStart) {
    const QString first = QStringLiteral("2024-05-01 14:00:00");
    const QString next = QStringLiteral("2024-05-02 09:30:00");
    DataFolder clean;
    clean.cut(kBefore, first);
    const RecordedChanges cleanCut = clean.cut(kAfter, next);
    ASSERT_EQ(clean.lists().size(), 1);
    const QByteArray cleanList = readFile(cleanCut.listPath);
    const std::vector<QByteArray> cleanChunks = chunkBytes(clean.paths);

    const struct {
        CutStep step;
        int time;  // the step's nth time (the moves come nine times)
    } cases[] = {
        {CutStep::NewChunksWritten, 1}, {CutStep::BeforeMovesDone, 1}, {CutStep::EarlierMarked, 1},
        {CutStep::StampRemoved, 1},     {CutStep::MarkedReplacing, 1}, {CutStep::ChunkMoved, 1},
        {CutStep::ChunkMoved, 4},       {CutStep::ChunkMoved, 9},      {CutStep::RecordWritten, 1},
        {CutStep::StampWritten, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(stepName(c.step)) + ", time " + std::to_string(c.time));
        DataFolder data;
        data.cut(kBefore, first);
        writeFile(data.paths.breedingFile(), breedingText(kAfter));
        int times = 0;
        EXPECT_THROW(cutRecordingChanges(data.paths, next, chefTable(),
                                         [&](const CutSteps& steps) {
                                             CutSteps killing = steps;
                                             killing.afterStep = [&](CutStep step) {
                                                 if (step == c.step && ++times == c.time)
                                                     throw Killed();
                                             };
                                             data.store.cut(next, {}, {}, killing);
                                         }),
                     Killed);

        // The next start: a new store over what the kill left.
        ChunkStore restarted(data.paths);
        if (!restarted.isCurrent(next)) {
            const RecordedChanges again = cutRecordingChanges(
                data.paths, next, chefTable(),
                [&](const CutSteps& steps) { restarted.cut(next, {}, {}, steps); });
            if (again.compared) {
                EXPECT_EQ(again.changes, cleanCut.changes);
                EXPECT_EQ(QFileInfo(again.listPath).fileName(),
                          QStringLiteral("2024-05-02 09-30-00.csv"));
            }
        } else if (const auto pending = pendingChangeRecording(data.paths, chefTable())) {
            // The cut was done, its list not yet made: the start makes it.
            EXPECT_EQ(pending->finish().changes, cleanCut.changes);
        }
        EXPECT_FALSE(QFileInfo::exists(earlierChunkDir(data.paths)));
        EXPECT_TRUE(restarted.isCurrent(next));
        EXPECT_TRUE(chunkBytes(data.paths) == cleanChunks);
        EXPECT_EQ(readFile(data.paths.stampFile()), QByteArray("2024-05-02 09:30:00,"));
        EXPECT_EQ(readFile(cutRecordFile(data.paths)),
                  cutRecordText(next, fileFingerprint(data.paths.breedingFile())));
        const QStringList lists = data.lists();
        ASSERT_EQ(lists.size(), 1) << lists.join(u' ').toStdString();
        EXPECT_EQ(QFileInfo(lists[0]).fileName(), QStringLiteral("2024-05-02 09-30-00.csv"));
        EXPECT_EQ(readFile(lists[0]), cleanList);
        for (int k = 0; k < kChunks; ++k)
            EXPECT_FALSE(QFileInfo::exists(newChunkFile(data.paths, k))) << k;
        const std::optional<BreedingRecord> four = StudBook::fromChunks(data.paths).lookUp(4);
        ASSERT_TRUE(four.has_value());
        EXPECT_EQ(four->name, QStringLiteral("FOUR"));
    }
}

// Something of the user's where the earlier chunks would go aside: the cut is done all the same,
// without a list, and the thing is left as it was.
TEST(ExportChanges, NoRoomForTheEarlierChunksLeavesTheCutDoneWithoutAList) {
    const QString next = QStringLiteral("2024-05-02 09:30:00");
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    writeFile(earlierChunkDir(data.paths), "mine");
    const RecordedChanges recorded = data.cut(kAfter, next);
    EXPECT_FALSE(recorded.compared);
    EXPECT_TRUE(data.lists().isEmpty());
    EXPECT_TRUE(data.store.isCurrent(next));
    EXPECT_EQ(StudBook::fromChunks(data.paths).lookUp(4)->name, QStringLiteral("FOUR"));
    EXPECT_EQ(readFile(earlierChunkDir(data.paths)), QByteArray("mine"));
}

// A program that ended after it kept the list and before it let the earlier chunks go: the next
// start makes the list again, finds it kept with the same bytes and keeps no second one.
TEST(ExportChanges, AListKeptBeforeTheEarlierChunksWentIsKeptOnce) {
    const QString first = QStringLiteral("2024-05-01 14:00:00");
    const QString next = QStringLiteral("2024-05-02 09:30:00");
    DataFolder data;
    data.cut(kBefore, first);
    writeFile(data.paths.breedingFile(), breedingText(kAfter));
    std::unique_ptr<ChangeRecording> recording =
        cutKeepingEarlier(data.paths, next, chefTable(),
                          [&](const CutSteps& steps) { data.store.cut(next, {}, {}, steps); });
    ASSERT_NE(recording, nullptr);
    ASSERT_TRUE(earlierChunksKept(data.paths));
    EXPECT_FALSE(recording->done());
    EXPECT_TRUE(data.lists().isEmpty());  // nothing is kept before the comparison is made
    // The earlier chunks as they were, to put back after the list is kept.
    std::vector<QByteArray> earlier;
    for (int k = 0; k < kChunks; ++k) earlier.push_back(readFile(earlierChunkFile(data.paths, k)));
    const QByteArray mark = readFile(earlierMarkFile(data.paths));
    const RecordedChanges& made = recording->finish();
    ASSERT_EQ(data.lists(), QStringList{made.listPath});
    EXPECT_FALSE(QFileInfo::exists(earlierChunkDir(data.paths)));
    QDir().mkpath(earlierChunkDir(data.paths));
    for (int k = 0; k < kChunks; ++k)
        writeFile(earlierChunkFile(data.paths, k), earlier[size_t(k)]);
    writeFile(earlierMarkFile(data.paths), mark);

    const std::unique_ptr<ChangeRecording> pending =
        pendingChangeRecording(data.paths, chefTable());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->finish().listPath, made.listPath);
    EXPECT_EQ(pending->result().changes, made.changes);
    EXPECT_EQ(data.lists(), QStringList{made.listPath});
    EXPECT_FALSE(QFileInfo::exists(earlierChunkDir(data.paths)));
    EXPECT_EQ(pendingChangeRecording(data.paths, chefTable()), nullptr);
}

// A new export in the same second as the chunks' one is cut (the record tells the two files
// apart), and compared like any other: its list is kept under the shared date-time.
TEST(ExportChanges, ANewExportInTheSameSecondIsCompared) {
    const QString stamp = QStringLiteral("2024-05-01 14:00:00");
    DataFolder data;
    data.cut(kBefore, stamp);
    writeFile(data.paths.breedingFile(), breedingText(kAfter));
    ASSERT_FALSE(data.store.isCurrent(stamp));
    EXPECT_TRUE(holdsEarlierExport(data.paths, stamp));
    const RecordedChanges recorded =
        cutRecordingChanges(data.paths, stamp, chefTable(),
                            [&](const CutSteps& steps) { data.store.cut(stamp, {}, {}, steps); });
    EXPECT_TRUE(recorded.compared);
    EXPECT_EQ(rows(recorded.changes), kAfterRows);
    EXPECT_EQ(data.lists(), QStringList{recorded.listPath});
    EXPECT_EQ(QFileInfo(recorded.listPath).fileName(), QStringLiteral("2024-05-01 14-00-00.csv"));
    EXPECT_EQ(readBack(recorded.listPath), recorded.changes);
    // Cut, the same file is current: nothing more to compare.
    EXPECT_TRUE(data.store.isCurrent(stamp));
    EXPECT_FALSE(holdsEarlierExport(data.paths, stamp));
}

// The chunks are compared under the cut's lock, as the cut found them: the old chunk files are
// read when the new ones are written, not before the lock is taken, and the new ones before they
// are moved, their problems naming the chunk files they become.
TEST(ExportChanges, TheBooksAreReadUnderTheLockFromTheFilesTheCutReplaces) {
    const QString first = QStringLiteral("2024-05-01 14:00:00");
    const QString next = QStringLiteral("2024-05-02 09:30:00");
    DataFolder data;
    data.cut(kBefore, first);
    // A last record cut short: the new book stops at it.
    writeFile(data.paths.breedingFile(), breedingText(kAfter) + "5,\"BROKEN\",2\r\n");
    bool locked = false;
    const RecordedChanges recorded =
        cutRecordingChanges(data.paths, next, chefTable(), [&](const CutSteps& steps) {
            CutSteps watched = steps;
            watched.beforeMoves = [&](const CutState& state) {
                QLockFile other(data.store.lockFile());
                locked = !other.tryLock(0);
                steps.beforeMoves(state);
            };
            data.store.cut(next, {}, {}, watched);
        });
    EXPECT_TRUE(locked);
    ASSERT_TRUE(recorded.compared);
    // Horse 3 stands among the records the stop kept from the new book: not compared. The
    // export ends inside a record, which the last row says.
    ASSERT_EQ(rows(recorded.changes).size(), 3);
    EXPECT_EQ(rows(recorded.changes)[0], kAfterRows[0]);
    EXPECT_TRUE(rows(recorded.changes)[1].startsWith(
        "stopped|||||||" + QDir::toNativeSeparators(data.paths.chunkFile(0))));
    EXPECT_EQ(recorded.changes.back().was,
              FileError(data.paths.breedingFile(), 0, kEndsInsideARecord).message());
}

// A new export that ends inside a record (the game had not finished writing it when it was cut):
// its list ends with a row that says so, naming the breeding file; a whole export has none.
TEST(ExportChanges, AListOfAnExportEndingInsideARecordSaysSo) {
    const QByteArray whole = breedingText({kBefore[0], kBefore[1]});
    const struct Case {
        const char* what;
        QByteArray tail;
        bool cutShort;
    } cases[] = {
        {"whole records", "", false},
        {"inside the first line", "3,\"OLD T", true},
        {"after the second line", "3,\"OLD TIMER\",9,Horse\r\n3,\"SIRE B\",SS,SDS,SSS\r\n", true},
        {"the last line without its line end",
         "3,\"OLD TIMER\",9,Horse\r\n3,\"SIRE B\",SS,SDS,SSS\r\n"
         "3,DAMSIRE,DSS,0,0\r\n3,DDS,0,0,Ba",
         true},
    };
    for (const Case& c : cases) {
        DataFolder data;
        data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
        writeFile(data.paths.breedingFile(), whole + c.tail);
        const QString stamp = QStringLiteral("2024-05-02 09:30:00");
        const RecordedChanges recorded = cutRecordingChanges(
            data.paths, stamp, chefTable(),
            [&](const CutSteps& steps) { data.store.cut(stamp, {}, {}, steps); });
        ASSERT_TRUE(recorded.compared) << c.what;
        const QString note = FileError(data.paths.breedingFile(), 0, kEndsInsideARecord).message();
        ASSERT_FALSE(recorded.changes.empty()) << c.what;
        EXPECT_EQ(recorded.changes.back().change == QStringLiteral("stopped") &&
                      recorded.changes.back().was == note,
                  c.cutShort)
            << c.what;
        // The row is kept with the list and reads back.
        const std::vector<ExportChange> kept = readChangeList(recorded.listPath);
        EXPECT_EQ(rows(kept), rows(recorded.changes)) << c.what;
    }
}
