/*
 * Runs the program on a small breeding file with and without a notes file beside it, and checks
 * what the notes, plan and show modes make of the notes. Each test starts without notes, puts
 * something at notesFile and then compares status, standard output and standard error. Status 1
 * stands for no notes found, 2 for a notes file that cannot be used; with --ignore-notes a plan
 * succeeds in either of the unusable cases tested here.
 */
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "notes/breeder_notes.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// RAIN, OR SHINE pinned to ECHO; CAFÉ NOIR left out; ID 1 noted under another name; a horse and
// a pin that the export does not hold; ALPHA left out and a stallion not in the sire list.
const QByteArray kNotes = R"({
  "version": 1,
  "horses": {
    "3": {"name": "RAIN, OR SHINE", "pin": "ECHO", "note": "keep"},
    "2": {"name": "CAF\u00c9 NOIR", "leftOut": true},
    "1": {"name": "OLD NAME", "mustBreed": true, "note": "x"},
    "77": {"name": "GONE", "mustBreed": true, "pin": "NOBODY"}
  },
  "stallions": {
    "ALPHA": {"leftOut": true, "note": "book full"},
    "ZULU": {"note": "z"}
  },
  "later": [1, 2]
})";

class NotesModeTest : public ::testing::Test {
protected:
    // Only the path of the notes file is set here, and the file is not written: the first runs of
    // a test can serve as the case without notes.
    void SetUp() override {
        data.writeBreeding(smallBreedingFile());
        notesFile = BreederNotes::fileIn(data.paths.dataDir);
    }
    CliRun run(const QStringList& arguments) { return runQuorvane(data.args(arguments)); }
    CliData data;
    QString notesFile;
};

TEST_F(NotesModeTest, ListsEveryNote) {
    EXPECT_EQ(run({"notes"}).status, 1);
    EXPECT_EQ(run({"notes"}).err,
              "quorvane: no notes in " + QDir::toNativeSeparators(notesFile) + "\n");
    writeFile(notesFile, kNotes);
    const CliRun csv = run({"notes", "--csv"});
    EXPECT_EQ(csv.status, 0) << csv.err.toStdString();
    // Horses come by ID, not in the file's order of 3, 2, 1, 77, and the stallions follow with id,
    // mustBreed and pin empty. ID 1 is listed under the export's name, its noted name moving into
    // the note as "was OLD NAME: x". A pin outside the sire list is kept and marked, and the
    // unknown key "later" does not stop the run.
    EXPECT_EQ(csv.out,
              "kind,id,name,leftOut,mustBreed,pin,note,inExport\r\n"
              "horse,1,ZARIDOR,no,yes,,was OLD NAME: x,yes\r\n"
              "horse,2,CAF\u00c9 NOIR,yes,no,,,yes\r\n"
              "horse,3,\"RAIN, OR SHINE\",no,no,ECHO,keep,yes\r\n"
              "horse,77,GONE,no,yes,NOBODY (not in the sire list),,no\r\n"
              "stallion,,ALPHA,yes,,,book full,yes\r\n"
              "stallion,,ZULU,no,,,z,no\r\n");
    const CliRun text = run({"notes"});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.startsWith("kind      id  name            leftOut  mustBreed  pin"))
        << text.out.toStdString();
}

TEST_F(NotesModeTest, PlanAndShowHonourTheNotes) {
    // The plan without notes is the baseline: it gives mare 3 ALPHA, so her change to ECHO below
    // comes from the notes, and --ignore-notes must bring this same text back.
    const CliRun plain = run({"plan", "--mares", "3,2", "--csv"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_TRUE(plain.out.contains("\"RAIN, OR SHINE\",ALPHA,"));
    writeFile(notesFile, kNotes);
    // Taken after the notes file is written, so that the comparison at the end concerns only the
    // runs in between.
    const QStringList before = filesUnder(data.dir.path());

    const CliRun noted = run({"plan", "--mares", "3,2", "--csv"});
    EXPECT_EQ(noted.status, 0) << noted.err.toStdString();
    EXPECT_TRUE(noted.out.contains("\r\n3,\"RAIN, OR SHINE\",ECHO,")) << noted.out.toStdString();
    // A mare left out keeps her row, with ID and name and the stallion's fields empty. The reason
    // goes to standard error, so the CSV holds nothing but rows, and the status stays 0.
    EXPECT_TRUE(noted.out.endsWith("\r\n2,CAF\u00c9 NOIR,,,,,,,,,,,,,,,,,,,,,,\r\n"));
    EXPECT_EQ(noted.err, "quorvane: ID 2 (CAF\u00c9 NOIR): no stallion: left out in the notes\n");
    const CliRun table = run({"plan", "--mares", "3"});
    EXPECT_TRUE(table.out.contains("ECHO")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains("keep\n")) << table.out.toStdString();
    EXPECT_EQ(run({"plan", "--mares", "3,2", "--csv", "--ignore-notes"}).out, plain.out);

    const CliRun show = run({"show", "3"});
    EXPECT_EQ(show.status, 0);
    EXPECT_TRUE(show.out.endsWith("\nMarks: pin ECHO\nNote: keep\n")) << show.out.toStdString();
    // The horse at ID 1 has another name now: the note says so and its marks are not shown.
    EXPECT_TRUE(run({"show", "1"}).out.endsWith("\nNote: was OLD NAME: x\n"));
    EXPECT_TRUE(run({"show", "3", "--json"}).out.contains("\"note\":\"keep\""));
    EXPECT_EQ(filesUnder(data.dir.path()), before) << "the command line writes nothing";
}

TEST_F(NotesModeTest, ABadNotesFileEndsTheRunNamingIt) {
    writeFile(notesFile, "{\n  \"horses\": {\"12\": {\"pin\": 4}}\n}\n");
    const QString problem = "quorvane: " + QDir::toNativeSeparators(notesFile) +
                            ", line 2: at \"horses\" > \"12\" > \"pin\": a text \"...\" is "
                            "expected\n";
    for (const QStringList& arguments :
         {QStringList{"notes"}, QStringList{"plan", "--mares", "3"}, QStringList{"show", "3"}}) {
        const CliRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(r.err, problem) << arguments.join(' ').toStdString();
        // The notes are checked before anything is printed, so no partial result precedes the
        // error.
        EXPECT_EQ(r.out, "") << arguments.join(' ').toStdString();
    }
    EXPECT_EQ(run({"plan", "--mares", "3", "--ignore-notes"}).status, 0);
    EXPECT_EQ(readFile(notesFile), "{\n  \"horses\": {\"12\": {\"pin\": 4}}\n}\n");
}

// A folder or a FIFO named as the notes file ends each run that reads the notes at once, naming
// it: a FIFO is never opened, which would wait for a writer for ever.
TEST_F(NotesModeTest, ANotesFileThatIsNoRegularFileEndsTheRunAtOnce) {
    const QString problem = "quorvane: " + QDir::toNativeSeparators(notesFile) +
                            ": cannot be opened: it is not a regular file\n";
    // Expects the caller to have put something other than a regular file at notesFile. After the
    // three failing runs it checks that this is still there, so no run replaced it with a file.
    const auto runsEnd = [&](const char* what) {
        for (const QStringList& arguments :
             {QStringList{"notes"}, QStringList{"plan", "--mares", "3"},
              QStringList{"show", "3"}}) {
            const std::string call = what + (" " + arguments.join(' ').toStdString());
            const CliRun r = run(arguments);
            EXPECT_EQ(r.status, 2) << call;
            EXPECT_EQ(r.err, problem) << call;
            EXPECT_EQ(r.out, "") << call;
        }
        EXPECT_TRUE(QFileInfo::exists(notesFile) && !QFileInfo(notesFile).isFile()) << what;
        EXPECT_EQ(run({"plan", "--mares", "3", "--ignore-notes"}).status, 0) << what;
    };
    ASSERT_TRUE(QDir().mkpath(notesFile));
    runsEnd("a folder");
    // The path must be free again, since mkfifo fails on an existing name. rmdir removes only an
    // empty folder, so its success also shows that the runs left nothing inside.
    ASSERT_TRUE(QDir().rmdir(notesFile));
#ifdef Q_OS_UNIX
    ASSERT_EQ(::mkfifo(QFile::encodeName(notesFile).constData(), 0600), 0);
    runsEnd("a FIFO");
#endif
}

}  // namespace
