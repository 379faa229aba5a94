/*
 * Tests the comparison of two breeding exports and the change lists kept from it. Small horse
 * tables become breeding files, are read into StudBooks, and go through compareBooks; the
 * resulting rows are checked as joined text. Further tests write, read back and prune the CSV
 * lists in the history folder. The last group runs cutRecordingChanges around a real ChunkStore
 * cut, where the previous horses come from the old chunks or a kept book, and where a failed cut
 * and a failed list have different results.
 */
#include "breeding/export_changes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "breeding/chunk_store.h"
#include "breeding/stud_book.h"
#include "tests/test_support.h"

namespace {

// Holds the parts of a record that the tests vary. The texts are bytes because they go into the
// file as they are.
struct Horse {
    int id;
    QByteArray name, age, sex, sire;
};

// Writes the horses in the order given, four lines each. The dam's side is the same for all of
// them, so it never shows up as a change. Quotes inside a name or sire are not doubled, so such
// texts must not be used here.
QByteArray breedingText(const std::vector<Horse>& horses) {
    QByteArray text;
    for (const Horse& h : horses) {
        const QByteArray id = QByteArray::number(h.id);
        text += id + ",\"" + h.name + "\"," + h.age + "," + h.sex + "\r\n" + id + ",\"" + h.sire +
                "\",SS,SDS,SSS\r\n" + id + ",DAMSIRE,DSS,0,0\r\n" + id + ",DDS,0,0,Bay\r\n";
    }
    return text;
}

// Two books made in one folder need different file names, or the second would be written over the
// first.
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
        // Empty fields are dropped from the end only, which keeps the expected texts short: a
        // "gone" row stops at DAMSIRE. Empty fields in the middle stay, so "DAMSIRE||0" is an
        // empty "was" followed by the first figure.
        QStringList fields = changeFields(c);
        while (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
        out << fields.join(u'|');
    }
    return out;
}

// The sexes and ages leave room for growing up: a colt can become a horse and a filly a mare. Only
// horse 1 is by SIRE A, the one sire in the chef table.
const std::vector<Horse> kBefore = {
    {1, "ZARIDOR", "3", "Colt", "SIRE A"},
    {2, "MISS MAY", "2", "Filly", "SIRE B"},
    {3, "OLD TIMER", "9", "Horse", "SIRE B"},
};

}  // namespace

// Horses are matched by ID: each kind of change, and the changes that are only growing up.
TEST(ExportChanges, ComparesHorsesById) {
    // Columns show the horse as it is now, and "was" holds the old values in the order name, sire,
    // sex. A foal by SIRE A gets 4 classic points, so its index is (4 / 2) / (4 / 2) = 1.00 and
    // its centre 0.00. A foal by SIRE B has no points, hence "--" for both, and its two exact
    // figures are empty and trimmed away. Getting older is no change by itself, nor is gelding a
    // horse; Horse to Mare and Colt to Filly are.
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
        // Each case gets its own folder, so no file is left over from the case before.
        QTemporaryDir dir;
        const StudBook before = bookOf(dir, "before.txt", kBefore);
        const StudBook after = bookOf(dir, "after.txt", c.after);
        // The order of rows is part of the check: new, then gone, then changed, by ID within each
        // group, even when the export itself is not sorted.
        EXPECT_EQ(rows(compareBooks(before, after, chefTable())), c.expected);
    }
}

// A book that stopped at a problem: its horses after the problem are not called gone, and the
// list names the file and line.
TEST(ExportChanges, NamesTheProblemThatStoppedTheComparison) {
    QTemporaryDir dir;
    const StudBook before = bookOf(dir, "before.txt", kBefore);
    const QString path = dir.filePath(QStringLiteral("after.txt"));
    writeFile(path, breedingText({kBefore[0]}) + "2,\"MISS MAY\",2\r\n");
    const StudBook after = StudBook::fromBreedingFile(path);
    // Must hold before problems()[0] is read below.
    ASSERT_FALSE(after.problems().empty());
    const std::vector<ExportChange> changes = compareBooks(before, after, chefTable());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].change, QStringLiteral("stopped"));
    EXPECT_EQ(changes[0].was, after.problems()[0].message());
    EXPECT_TRUE(changes[0].was.contains(QStringLiteral("after.txt, line 5")))
        << changes[0].was.toStdString();
}

TEST(ExportChanges, FileNameOfAStamp) {
    // The colons of the time cannot stand in a Windows file name. Each unsuitable character
    // becomes its own dash, so "*?" gives two.
    EXPECT_EQ(historyFileName(QStringLiteral("2024-05-01 14:03:22")),
              QStringLiteral("2024-05-01 14-03-22.csv"));
    EXPECT_EQ(historyFileName(QStringLiteral("a/b\\c*?")), QStringLiteral("a-b-c--.csv"));
}

// A list written is read back as it was, texts with commas, quotes and Latin-1 letters too.
TEST(ExportChanges, WritesAndReadsAList) {
    QTemporaryDir dir;
    const QString history = historyDir(dir.path());
    // The three rows differ in shape: one with all ten figures, one with a "was" text and no
    // figures, and one with nothing but the kind and the message, as a stopped comparison leaves
    // it.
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
    // The heading line is fixed text: the reader refuses a file with other headings, as the next
    // test shows.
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
        // The error carries the path with the platform's own separators, so the expected path is
        // converted too.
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
    // Minutes 00 to 50 make 51 stamps. They are padded to two digits so that the names sort in the
    // same order as the times.
    for (int n = 0; n < 51; ++n)
        writeChangeList(history, QStringLiteral("2024-05-01 14:%1:00").arg(n, 2, 10, QChar(u'0')),
                        changes);
    const QStringList kept = keptChangeLists(history);
    ASSERT_EQ(kept.size(), 50);
    // The newest list comes first. Of minutes 00 to 50, the lists 50 down to 01 remain and 00 is
    // removed.
    EXPECT_EQ(QFileInfo(kept.first()).fileName(), QStringLiteral("2024-05-01 14-50-00.csv"));
    EXPECT_EQ(QFileInfo(kept.last()).fileName(), QStringLiteral("2024-05-01 14-01-00.csv"));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(history).filePath(QStringLiteral("2024-05-01 14-00-00.csv"))));
}

// A file where the history folder should be: the error names the folder, nothing is written.
TEST(ExportChanges, AnUnwritableHistoryFolderIsNamed) {
    QTemporaryDir dir;
    const QString history = historyDir(dir.path());
    // A plain file with the folder's name keeps the folder from being created, whatever rights the
    // user has.
    writeFile(history, "not a folder");
    std::vector<ExportChange> changes(1);
    changes[0].change = QStringLiteral("gone");
    changes[0].id = 1;
    const FileError e = thrownFileError(
        [&] { writeChangeList(history, QStringLiteral("2024-05-01 14:03:22"), changes); });
    EXPECT_EQ(e.path(), QDir::toNativeSeparators(history));
    EXPECT_EQ(readFile(history), QByteArray("not a folder"));
    // Nothing but that file may be in the data folder, so a list written elsewhere or a leftover
    // would fail here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("history")});
}

namespace {

// A data folder whose breeding file is cut by a real ChunkStore.
struct DataFolder {
    // The order of these members matters: paths takes its folder from dir, and store is built from
    // paths.
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    ChunkStore store{paths};

    // Replaces the breeding file before the comparison starts, so the previous horses can no
    // longer come from it. The store's cut is handed over as a callback, which lets
    // cutRecordingChanges work on both sides of it.
    RecordedChanges cut(const std::vector<Horse>& horses, const QString& stamp) {
        writeFile(paths.breedingFile(), breedingText(horses));
        return cutRecordingChanges(paths, stamp, chefTable(), [&] { store.cut(stamp, {}); });
    }
    QStringList lists() const { return keptChangeLists(historyDir(paths.dataDir)); }
};

}  // namespace

TEST(ExportChanges, TheFirstCutRecordsNoList) {
    DataFolder data;
    const RecordedChanges recorded = data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    // With no chunks from an earlier cut there is nothing to compare with. That is no failure: the
    // history folder is not even created, and the chunks are current.
    EXPECT_FALSE(recorded.compared);
    EXPECT_TRUE(recorded.listPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
    EXPECT_TRUE(data.store.isCurrent(QStringLiteral("2024-05-01 14:00:00")));
}

TEST(ExportChanges, ANewExportIsComparedWithTheChunksItReplaces) {
    DataFolder data;
    // The result is not needed; this cut only provides the chunks that the next one is compared
    // with.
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
    // The list on disk must give the same rows as the changes returned to the caller.
    EXPECT_EQ(rows(readChangeList(recorded.listPath)), expected);

    // A new export with the same horses changes nothing and records no list.
    const RecordedChanges same =
        data.cut({kBefore[0], kBefore[1], {4, "FOUR", "1", "Colt", "SIRE B"}},
                 QStringLiteral("2024-05-03 09:30:00"));
    // Compared with no changes is a different result from not compared at all, which is what the
    // first cut gives.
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
    // Written directly because DataFolder::cut has no way to pass a kept book. The horses are the
    // same as in the chunks, so a comparison with the chunk files would give no rows.
    writeFile(data.paths.breedingFile(), breedingText(kBefore));
    const RecordedChanges recorded = cutRecordingChanges(
        data.paths, QStringLiteral("2024-05-02 09:30:00"), chefTable(),
        [&] { data.store.cut(QStringLiteral("2024-05-02 09:30:00"), {}); }, kept);
    EXPECT_EQ(rows(recorded.changes),
              QStringList{"changed|2|MISS MAY|2|Filly|SIRE B|DAMSIRE|name: MAY QUEEN"});
    ASSERT_NE(recorded.book, nullptr);
    EXPECT_EQ(recorded.book->size(), 3);
    // Horses are numbered from 0 in a book, so 1 is horse 2, with the name from the new export and
    // not from the kept book.
    EXPECT_EQ(recorded.book->text(recorded.book->name(1)), QStringLiteral("MISS MAY"));
}

TEST(ExportChanges, AFailedCutRecordsNoList) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    QFile::remove(data.paths.breedingFile());
    EXPECT_FALSE(QFileInfo::exists(data.paths.breedingFile()));
    // Calls cutRecordingChanges itself, as DataFolder::cut would write the missing breeding file
    // again. The error of the cut is passed on to the caller.
    const FileError e = thrownFileError([&] {
        cutRecordingChanges(data.paths, QStringLiteral("2024-05-02 09:30:00"), chefTable(),
                            [&] { data.store.cut(QStringLiteral("2024-05-02 09:30:00"), {}); });
    });
    EXPECT_FALSE(e.message().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
    // The chunks of the first cut are still in place with their three horses.
    EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 3);
}

// The cut succeeds although the list cannot be written; the problem names the folder.
TEST(ExportChanges, AnUnwritableHistoryFolderLeavesTheCutDone) {
    DataFolder data;
    data.cut(kBefore, QStringLiteral("2024-05-01 14:00:00"));
    const QString history = historyDir(data.paths.dataDir);
    writeFile(history, "in the way");
    const RecordedChanges recorded = data.cut({kBefore[0]}, QStringLiteral("2024-05-02 09:30:00"));
    // A list that cannot be written is reported in the result instead of being thrown, because the
    // cut itself has succeeded. The check also guards the access to the problem below.
    ASSERT_TRUE(recorded.problem);
    EXPECT_EQ(recorded.problem->path(), QDir::toNativeSeparators(history));
    EXPECT_TRUE(recorded.listPath.isEmpty());
    // Horses 2 and 3 are gone from the new export; their rows are returned even though no list
    // could hold them.
    EXPECT_EQ(rows(recorded.changes).size(), 2);
    EXPECT_TRUE(data.store.isCurrent(QStringLiteral("2024-05-02 09:30:00")));
    EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 1);
    EXPECT_EQ(readFile(history), QByteArray("in the way"));
}
