/*
 * Starts the application's main window on data folders that each test prepares, and checks what
 * ends up on disk and on screen. The first half covers start-up, where the breeding file is cut
 * into chunk files file0 to file8 unless the stamp file already holds that file's date-time. The
 * second half covers lookups, which read those chunk files, so a lookup depends on an earlier
 * start having cut them. Breeding data therefore has to be written before the window starts, while
 * a chunk file changed afterwards shows in the next lookup.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "shared/beep.h"
#include "shared/colours.h"
#include "shared/text_box.h"
#include "shared/text_files.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

// Names the Active group outright, so the colour read does not depend on whether the test window
// has the focus.
QColor baseOf(QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

// ReadWrite opens the file without truncating it, so the content survives and the date alone
// changes. A failed ASSERT here leaves this helper only; the calling test runs on.
void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// ---- the chunk check at start-up

TEST(ChunkCheck, NoStampFileCutsAndWritesTheStamp) {
    AppData data;
    data.writeAll();
    auto window = data.start();
    ASSERT_TRUE(window->started());
    EXPECT_TRUE(window->splashShown());
    EXPECT_TRUE(QDir(data.paths.chunkDir()).exists());
    const QString stamp = fileDateTimeText(data.paths.breedingFile());
    EXPECT_EQ(readFile(data.paths.stampFile()), stamp.toLatin1() + ",");
    // The whole sequence is compared, so an added, missing or reordered progress step fails the
    // test.
    EXPECT_EQ(window->progressValues(), (std::vector<int>{2, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
    // A record takes four lines, so the 12 horses of the default data give 48 line ends, all in
    // chunk file 0.
    EXPECT_EQ(readFile(data.paths.chunkFile(0)).count('\n'), 48);
    // The higher chunk files must exist even though no horse falls into them.
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(QFile::exists(data.paths.chunkFile(k))) << k;
}

// What counts is the text before the first comma of the stamp file, and without a comma nothing
// counts as equal. So "%,anything" matches, whereas ",%," yields an empty text before its first
// comma and forces a cut.
TEST(ChunkCheck, StoredStampDecidesTheCut) {
    struct Case {
        const char* name;
        QByteArray stampFile;  // "%" stands for the current stamp
        bool cuts;
    };
    const Case cases[] = {
        {"equal", "%,", false},
        {"text after the first comma ignored", "%,anything\r\n", false},
        {"changed date-time", "2001-01-01 00:00:00,", true},
        {"comma as first character", ",%,", true},
        {"empty file", "", true},
        {"no comma, else equal", "%", true},
        {"lone comma", ",", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData data;
        data.writeAll();
        QDir().mkpath(data.paths.chunkDir());
        const QByteArray stamp = fileDateTimeText(data.paths.breedingFile()).toLatin1();
        QByteArray content = c.stampFile;
        content.replace('%', stamp);
        writeFile(data.paths.stampFile(), content);
        // Chunk file 3 serves as the witness. A cut of 12 horses leaves it empty, while a start
        // that skips the cut leaves this old text in place.
        writeFile(data.paths.chunkFile(3), "old chunk\r\n");
        auto window = data.start();
        ASSERT_TRUE(window->started());
        EXPECT_EQ(window->splashShown(), c.cuts);
        if (c.cuts) {
            EXPECT_EQ(readFile(data.paths.stampFile()), stamp + ",");
            EXPECT_EQ(readFile(data.paths.chunkFile(3)), QByteArray());
        } else {
            // Without a cut the stamp file stays byte for byte as it was, including any text after
            // the comma.
            EXPECT_EQ(readFile(data.paths.stampFile()), content);
            EXPECT_EQ(readFile(data.paths.chunkFile(3)), QByteArray("old chunk\r\n"));
        }
    }
}

// A stamp that cannot be read leads to a cut, and one that cannot be written afterwards is
// reported without stopping the start.
TEST(ChunkCheck, UnreadableStampFileCountsAsDiffering) {
    AppData data;
    data.writeAll();
    // A folder where the stamp file should be can be neither read nor replaced.
    QDir().mkpath(data.paths.stampFile());
    auto window = data.start();
    EXPECT_TRUE(window->started());
    EXPECT_TRUE(window->splashShown());
    EXPECT_TRUE(data.startupMessage.contains(QStringLiteral("Quorvane.nnn")))
        << data.startupMessage.toStdString();
    // The chunk file is complete although the stamp could not be stored.
    EXPECT_EQ(readFile(data.paths.chunkFile(0)).count('\n'), 48);
}

TEST(ChunkCheck, NewerBreedingFileIsCutAgain) {
    AppData data;
    data.writeAll();
    // A fixed date makes the expected stamp a literal, independent of when the test runs.
    setModified(data.paths.breedingFile(), QDateTime(QDate(2020, 5, 1), QTime(10, 0, 0)));
    { auto first = data.start(); }
    EXPECT_EQ(readFile(data.paths.stampFile()), QByteArray("2020-05-01 10:00:00,"));
    data.writeBreeding(3);
    // The date has to be set after the new content is written, because writing updates the
    // modification time itself.
    setModified(data.paths.breedingFile(), QDateTime(QDate(2020, 5, 2), QTime(10, 0, 0)));
    auto second = data.start();
    EXPECT_TRUE(second->splashShown());
    EXPECT_EQ(readFile(data.paths.stampFile()), QByteArray("2020-05-02 10:00:00,"));
    // Three horses of four lines make 12, so the 48 lines of the first cut were replaced and not
    // added to.
    EXPECT_EQ(readFile(data.paths.chunkFile(0)).count('\n'), 12);
}

// The chunk folder is deliberately not made here, so the cut has to create it before writing file0
// to file8.
TEST(ChunkCheck, DifferingStampWithoutChunkFolderCreatesIt) {
    AppData data;
    data.writeAll();
    writeFile(data.paths.stampFile(), "something else,");
    auto window = data.start();
    ASSERT_TRUE(window->started());
    EXPECT_EQ(data.startupMessage, QString());
    EXPECT_TRUE(QFile::exists(data.paths.chunkFile(8)));
}

TEST(ChunkCheck, UnwritableChunkFileIsReportedAndNoStampWritten) {
    AppData data;
    data.writeAll();
    // A folder where a chunk file must go cannot be replaced by the file, whatever the rights.
    QDir().mkpath(data.paths.chunkFile(0));
    auto window = data.start();
    EXPECT_TRUE(window->started());
    EXPECT_TRUE(data.startupMessage.startsWith(QStringLiteral("File Error|")));
    EXPECT_TRUE(data.startupMessage.contains(QStringLiteral("file0")))
        << data.startupMessage.toStdString();
    // A stamp written despite the failure would match at the next start, and the incomplete chunks
    // would then never be cut again.
    EXPECT_FALSE(QFile::exists(data.paths.stampFile()));
    // The next start tries again.
    QDir(data.paths.chunkFile(0)).removeRecursively();
    auto second = data.start();
    EXPECT_EQ(data.startupMessage, QString());
    EXPECT_EQ(readFile(data.paths.stampFile()),
              fileDateTimeText(data.paths.breedingFile()).toLatin1() + ",");
}

// ---- lookups

class LookupTest : public ::testing::Test {
protected:
    // Kept apart from SetUp so that a test can first write its own breeding file, which the cut at
    // start then picks up.
    void start() {
        window = data.start();
        ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
    }
    // Returns the message box shown during the lookup as "title|text", or an empty string if none
    // came up. The box is closed from within, since GO_Click would otherwise wait for an answer.
    QString lookUp(const QString& id) {
        window->searchID()->setBoxText(id);
        return closeModalDuring([&] { window->GO_Click(); });
    }
    // Declared before window and so destroyed after it, which keeps the data alive for as long as
    // the window exists.
    AppData data;
    StartedApp window;
};

// One data folder of 99,999 horses shared by the lookups over the whole ID range.
class FullRangeLookup : public LookupTest {
protected:
    // Writing and cutting 99,999 records is slow, so it happens once for the suite. The stamp left
    // by this start matches at each test's own start, which then skips the cut.
    static void SetUpTestSuite() {
        shared = new AppData;
        shared->writeAll();
        shared->writeBreeding(99999);
        auto first = shared->start();  // cuts once
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        // Taking over the shared paths points this test's window at the folder that is already
        // cut.
        data.paths = shared->paths;
        start();
    }
    // Static because the fixture object is made anew for each test, while the folder has to last
    // for the whole suite.
    static AppData* shared;
};
AppData* FullRangeLookup::shared = nullptr;

// The IDs are the first and last horse and those on both sides of 10000 and 80000, where a wrong
// choice of chunk file would show.
TEST_F(FullRangeLookup, FindsEveryBand) {
    for (int id : {1, 9999, 10000, 19999, 79999, 80000, 90000, 99999}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(lookUp(QString::number(id)), QString());
        const QString n = QString::number(id);
        EXPECT_EQ(window->chartText(2), "Horse " + n);
        // The age follows from the ID: for 9999 the remainder by 19 is 5, so the box reads " 7yo
        // Colt", leading space included.
        EXPECT_EQ(window->ageSex()->text(), QStringLiteral(" %1yo Colt").arg(2 + id % 19));
        EXPECT_EQ(window->chartText(3), "SIRE " + n);
        EXPECT_EQ(window->chartText(4), "SIRESSIRE " + n);
        EXPECT_EQ(window->chartText(5), "DAMSIRE " + n);
        EXPECT_EQ(window->chartText(6), "SIRESSIRESSIRE " + n);
        EXPECT_EQ(window->chartText(7), "SIRESDAMSIRE " + n);
        EXPECT_EQ(window->chartText(8), "DAMSIRESSIRE " + n);
        EXPECT_EQ(window->chartText(9), "DAMSDAMSIRE " + n);
        EXPECT_EQ(window->indicator()->text(), QString());
        EXPECT_EQ(baseOf(window->chartBox(2)), kMaleBlue);
    }
}

TEST_F(FullRangeLookup, LeadingZerosAreIgnored) {
    lookUp(QStringLiteral("00042"));
    EXPECT_EQ(window->chartText(2).toStdString(), "Horse 42");
}

// Writes the default 12 horses but does not start the window; each test calls start() once its
// data is ready.
class SmallLookup : public LookupTest {
protected:
    void SetUp() override { data.writeAll(); }
};

TEST_F(SmallLookup, BeyondTheLastHorse) {
    // The names of horse 5 are in the chef-de-race table so that it has figures.
    QByteArray bytes;
    for (int n = 1; n <= 12; ++n) bytes += breedingRecord(n);
    // The replacement acts on every match, so a longer name ending in "SIRE 5" before a comma
    // changes too. The sire itself becomes exactly ALPHA.
    bytes.replace("SIRE 5,", "ALPHA,");
    data.writeBreedingBytes(bytes);
    start();
    lookUp(QStringLiteral("5"));
    EXPECT_EQ(window->pt(0)->text().toStdString(), "8");
    const QString figures = window->pt(40)->text() + window->pt(41)->text() +
                            window->pt(42)->text() + window->pt(43)->text() +
                            window->pt(44)->text();
    // All eight points sit in pt(0). The Dosage Index would be 8 / 0 and shows as INF, and the
    // Center of Distribution is 2 x 8 / 8 = 2.00.
    EXPECT_EQ(figures.toStdString(), " 8 2.00  INF  8.0  0.0");
    // One past the last of the 12 horses: names, colours and boxes 0 to 39 are cleared, but the ID
    // typed stays in its box.
    lookUp(QStringLiteral("13"));
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(window->chartText(n), QString()) << n;
    EXPECT_EQ(window->ageSex()->text(), QString());
    EXPECT_EQ(window->indicator()->text(), QString());
    EXPECT_EQ(baseOf(window->chartBox(2)), kPaleYellow);
    EXPECT_EQ(baseOf(window->ageSex()), kPaleYellow);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(window->pt(i)->text(), QString()) << i;
    // The figures of the previous horse stay.
    const QString kept = window->pt(40)->text() + window->pt(41)->text() + window->pt(42)->text() +
                         window->pt(43)->text() + window->pt(44)->text();
    EXPECT_EQ(kept, figures);
    EXPECT_EQ(window->searchID()->text().toStdString(), "13");
}

TEST_F(SmallLookup, EmptyOrZeroIdBeepsOnceAndChangesNothing) {
    start();
    // A real horse is shown first, so that a lookup which wrongly clears or redraws the chart is
    // noticed.
    lookUp(QStringLiteral("3"));
    const QString name = window->chartText(2);
    const QString cd = window->pt(41)->text();
    for (const char* id : {"", "0", "000"}) {
        SCOPED_TRACE(id);
        window->searchID()->setBoxText(QLatin1String(id));
        // Reset after the ID is set, so that only beeps from GO_Click are counted.
        resetBeepCount();
        window->GO_Click();
        EXPECT_EQ(beepCount(), 1);
        EXPECT_EQ(window->chartText(2), name);
        EXPECT_EQ(window->pt(41)->text(), cd);
    }
}

// The comparison is exact in case and spacing: "mare" happens to keep the right pink, but "Colt "
// with its trailing space stays pink instead of turning blue.
TEST_F(SmallLookup, ColourBySex) {
    struct Case {
        const char* field;  // as the file holds it
        const char* sex;    // as read
        QColor expected;
    };
    // Each horse is looked up after a filly: a sex that is not one of the four exact words
    // leaves the pink of the filly.
    const Case cases[] = {{"Mare", "Mare", kFemalePink},      {"Filly", "Filly", kFemalePink},
                          {"Horse", "Horse", kMaleBlue},      {"Colt", "Colt", kMaleBlue},
                          {"mare", "mare", kFemalePink},      {"\"Colt \"", "Colt ", kFemalePink},
                          {"Gelding", "Gelding", kFemalePink}};
    QByteArray bytes = breedingRecord(1, QStringLiteral("Filly"));
    int n = 2;
    for (const Case& c : cases) bytes += breedingRecord(n++, QLatin1String(c.field));
    data.writeBreedingBytes(bytes);
    start();
    // Horse 1 is the filly, so the cases start again at ID 2, in the order their records were
    // appended. Gelding is horse 8 and reads " 10yo Gelding".
    n = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        lookUp(QStringLiteral("1"));
        lookUp(QString::number(n));
        EXPECT_EQ(baseOf(window->chartBox(2)), c.expected);
        EXPECT_EQ(baseOf(window->ageSex()), c.expected);
        EXPECT_EQ(window->ageSex()->text(),
                  QStringLiteral(" %1yo ").arg(2 + n % 19) + QLatin1String(c.sex));
        ++n;
    }
}

TEST_F(SmallLookup, FirstOfTwoRecordsWithOneIdAndOnlyLineOneIdCounts) {
    QByteArray bytes = breedingRecord(1) + breedingRecord(2);
    QByteArray second = breedingRecord(3);
    second.replace("\r\n3,", "\r\n77,");  // lines 2 to 4 carry another ID
    bytes += second;
    QByteArray duplicate = breedingRecord(2);
    duplicate.replace("Horse 2", "Second 2");
    bytes += duplicate;
    data.writeBreedingBytes(bytes);
    start();
    lookUp(QStringLiteral("2"));
    EXPECT_EQ(window->chartText(2).toStdString(), "Horse 2");
    lookUp(QStringLiteral("3"));
    EXPECT_EQ(window->chartText(2).toStdString(), "Horse 3");
    EXPECT_EQ(window->chartText(9).toStdString(), "DAMSDAMSIRE 3");
}

// The window starts once, on good chunks, and the damage is done between lookups. The faulty
// records carry ID 1 while horse 4 is sought, so an error met on the way to the horse is reported
// as well.
TEST_F(SmallLookup, MalformedChunkFilesAreReported) {
    struct Case {
        const char* name;
        QByteArray chunk0;  // nullptr-like empty with missing = true removes the file
        bool missing;
        const char* where;  // text the message must hold
    };
    const Case cases[] = {
        {"missing chunk file", "", true, "file0"},
        {"non-number id", "1,\"A\",3,Colt\r\nx,S,SS,SD,SSS\r\n1,D,DS,0,0\r\n1,DD,0,0,B\r\n", false,
         "line 2"},
        {"ends inside a record", "1,\"A\",3,Colt\r\n1,S,SS,SD,SSS\r\n", false, "file0"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the chart from a good chunk first; otherwise the empty boxes checked after the
        // error would prove nothing.
        lookUp(QStringLiteral("4"));
        ASSERT_EQ(window->chartText(2).toStdString(), "Horse 4");
        if (c.missing)
            QFile::remove(data.paths.chunkFile(0));
        else
            writeFile(data.paths.chunkFile(0), c.chunk0);
        const QString message = lookUp(QStringLiteral("4"));
        EXPECT_TRUE(message.startsWith(QStringLiteral("File Error|"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.where))) << message.toStdString();
        EXPECT_EQ(window->chartText(2), QString());
        EXPECT_EQ(window->indicator()->text(), QString());
        EXPECT_EQ(baseOf(window->chartBox(2)), kPaleYellow);
        // The pointer must be the normal arrow again even when the lookup ends in an error.
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        // Restore the chunk for the next case.
        QByteArray good;
        for (int n = 1; n <= 12; ++n) good += breedingRecord(n);
        writeFile(data.paths.chunkFile(0), good);
    }
}

// Horse 12 is the last record of chunk file 0, so it is found with nothing following it, and the
// other chunk files hold no bytes.
TEST_F(SmallLookup, ShortBreedingFileWorks) {
    start();
    lookUp(QStringLiteral("12"));
    EXPECT_EQ(window->chartText(2).toStdString(), "Horse 12");
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(readFile(data.paths.chunkFile(k)), QByteArray()) << k;
}

}  // namespace
