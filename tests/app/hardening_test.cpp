#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "breeding/breeding_watcher.h"
#include "breeding/chunk_split.h"
#include "finder/find_window.h"
#include "history/export_changes.h"
#include "plan/plan_window.h"
#include "ranking/best_mates_window.h"
#include "ranking/ranking_model.h"
#include "shared/file_error.h"
#include "shared/text_files.h"
#include "tests/app/app_fixture.h"
#include "tests/breeding/fake_watch_time.h"
#include "tests/file_size_limit.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// The breeding file of n horses in which every name reads "<word> n".
QByteArray breedingNamed(int horses, const QByteArray& word) {
    QByteArray bytes;
    for (int n = 1; n <= horses; ++n) bytes += breedingRecord(n);
    return bytes.replace("\"Horse ", "\"" + word + " ");
}

// Replaces the breeding file as a game may: a new file renamed over the old one.
void replaceBreeding(const DataPaths& paths, const QByteArray& bytes, const QDateTime& when) {
    const QString fresh = paths.dataDir + QStringLiteral("/breeding.tmp");
    writeFile(fresh, bytes);
    setModified(fresh, when);
    QFile::remove(paths.breedingFile());
    ASSERT_TRUE(QFile::rename(fresh, paths.breedingFile()));
}

// A main window on the example files, the breeding file dated 1 January 2022, 09:00.
StartedApp startOnFileOf2022(AppData& data) {
    data.writeAll();
    setModified(data.paths.breedingFile(), QDateTime(QDate(2022, 1, 1), QTime(9, 0, 0)));
    return data.start();
}

// The window started on the 2022 file, shown and active, so that its function keys reach it;
// null when it could not start.
StartedApp startActive(AppData& data) {
    auto window = startOnFileOf2022(data);
    if (!window || !window->started()) return nullptr;
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs)) return nullptr;
    return window;
}

QString lookUpName(MainForm& window, qint32 id, QString* message = nullptr) {
    const QString seen = closeModalDuring([&] { window.lookUp(id); });
    if (message) *message = seen;
    return window.chartText(2);
}

// ---- reference files that are not regular files

TEST(Hardening, ReferencePathThatIsNoFileIsAMissingFile) {
    struct Case {
        const char* file;
        bool fifo;  // else a folder
    } cases[] = {{"ChefTable", false}, {"QV_SireList", false}, {"breeding.txt", false},
                 {"ChefTable", true},  {"QV_SireList", true},  {"breeding.txt", true}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder");
        AppData data;
        data.writeAll();
        const QString path = data.paths.dataDir + QLatin1Char('/') + QLatin1String(c.file);
        QFile::remove(path);
        if (c.fifo) {
#ifdef Q_OS_UNIX
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << what;
#else
            continue;
#endif
        } else {
            ASSERT_TRUE(QDir().mkdir(path)) << what;
        }
        auto window = data.start();
        EXPECT_FALSE(window->started()) << what;
        EXPECT_EQ(data.startupMessage,
                  QStringLiteral("File Error|") + data.paths.missingFileText(QLatin1String(c.file)))
            << what;
        EXPECT_FALSE(QFile::exists(data.paths.stampFile())) << what;
    }
}

TEST(Hardening, ChunkFileThatIsNoFileIsReportedAtTheLookup) {
    AppData data;
    data.writeAll();
    auto window = data.start();
    ASSERT_TRUE(window->started());
    const QString chunk = data.paths.chunkFile(0);
    ASSERT_TRUE(QFile::remove(chunk));
#ifdef Q_OS_UNIX
    ASSERT_EQ(::mkfifo(QFile::encodeName(chunk).constData(), 0600), 0);
#else
    ASSERT_TRUE(QDir().mkdir(chunk));
#endif
    QString message;
    EXPECT_EQ(lookUpName(*window, 5, &message), QString());
    EXPECT_EQ(message.toStdString(),
              "File Error|" +
                  FileError(chunk, 0, QStringLiteral("cannot be opened: it is not a regular file"))
                      .message()
                      .toStdString());
}

// ---- a cut that fails

TEST(Hardening, FailedCutAtStartUpKeepsThePreviousChunks) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    AppData data;
    data.writeAll();
    setModified(data.paths.breedingFile(), QDateTime(QDate(2021, 3, 1), QTime(8, 0, 0)));
    { auto first = data.start(); }
    const QByteArray stamp = readFile(data.paths.stampFile());

    data.writeBreedingBytes(breedingNamed(20000, "Newer"));
    setModified(data.paths.breedingFile(), QDateTime(QDate(2021, 3, 2), QTime(8, 0, 0)));
    StartedApp window;
    {
        FileSizeLimit limit(512 * 1024);
        window = data.start();
    }
    ASSERT_TRUE(window->started());
    const FileError error(data.paths.chunkFile(0), 0,
                          QStringLiteral("cannot be written: File too large"));
    EXPECT_EQ(data.startupMessage.toStdString(),
              "File Error|" + error.message().toStdString() +
                  "\n\nThe lookups use the chunks of the previous breeding file until the next "
                  "start.");
    EXPECT_EQ(readFile(data.paths.stampFile()), stamp);
    EXPECT_EQ(lookUpName(*window, 5), QStringLiteral("Horse 5"));
    EXPECT_EQ(lookUpName(*window, 12000), QString());

    // Without the limit the next start cuts the new file.
    auto next = data.start();
    EXPECT_EQ(data.startupMessage, QString());
    EXPECT_EQ(lookUpName(*next, 12000), QStringLiteral("Newer 12000"));
}

// ---- text from a file never holds up the window

TEST(Hardening, LongNamesAreCutInTheChartAndKeptWhole) {
    AppData data;
    data.writeAll();
    const QByteArray longName(1000000, 'L');
    const QByteArray sire(5000, 'S');
    QByteArray bytes = breedingNamed(3, "Horse");
    bytes.replace("\"Horse 2\"", longName);
    bytes.replace("SIRE 2,", sire + ",");
    data.writeBreedingBytes(bytes);
    auto window = data.start();
    ASSERT_TRUE(window->started());

    lookUpName(*window, 2);
    EXPECT_EQ(window->chartText(2), QString::fromLatin1(longName));
    EXPECT_EQ(window->chartText(3), QString::fromLatin1(sire));
    const QString shown = window->chartBox(2)->toPlainText();
    EXPECT_EQ(shown.size(), 1001);
    EXPECT_TRUE(shown.startsWith(QString(1000, QLatin1Char('L'))));
    EXPECT_EQ(shown.back(), QChar(0x2026));
    EXPECT_EQ(window->chartBox(3)->toPlainText().size(), 1001);

    // Names of a normal length are shown whole, as they are.
    const QString normal(999, QLatin1Char('N'));
    window->showMating({normal, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                        QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")});
    EXPECT_EQ(window->chartBox(3)->toPlainText(), normal);
    lookUpName(*window, 3);
    EXPECT_EQ(window->chartBox(2)->toPlainText(), QStringLiteral("Horse 3"));
    EXPECT_EQ(window->chartBox(3)->toPlainText(), QStringLiteral("SIRE 3"));
}

// ---- a new breeding file while the program runs

TEST(Hardening, NewBreedingFileIsCutWhileTheWindowRuns) {
    AppData data;
    auto window = startOnFileOf2022(data);
    ASSERT_TRUE(window && window->started());
    EXPECT_EQ(lookUpName(*window, 7), QStringLiteral("Horse 7"));
    QSignalSpy replaced(&window->workspace(), &Workspace::bookReplaced);

    replaceBreeding(data.paths, breedingNamed(12, "Renamed"),
                    QDateTime(QDate(2022, 1, 2), QTime(9, 0, 0)));
    EXPECT_TRUE(replaced.wait(kStateTimeoutMs));
    EXPECT_FALSE(window->workspace().breedingChangePending());
    EXPECT_EQ(readFile(data.paths.stampFile()), QByteArray("2022-01-02 09:00:00,"));
    // The chart stays as it was until the next lookup.
    EXPECT_EQ(window->chartText(2), QStringLiteral("Horse 7"));
    EXPECT_EQ(lookUpName(*window, 7), QStringLiteral("Renamed 7"));

    // A lookup while the file is changing waits for the cut.
    replaceBreeding(data.paths, breedingNamed(12, "Again"),
                    QDateTime(QDate(2022, 1, 3), QTime(9, 0, 0)));
    EXPECT_EQ(lookUpName(*window, 7), QStringLiteral("Again 7"));
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_EQ(readFile(data.paths.stampFile()), QByteArray("2022-01-03 09:00:00,"));
}

// With a book kept for the windows, a cut while the program runs compares from that book and
// hands the windows the new one that the comparison read: neither is read twice.
TEST(Hardening, ACutWhileTheWindowRunsHandsTheComparedBookOn) {
    AppData data;
    auto window = startActive(data);
    ASSERT_TRUE(window);
    QTest::keyClick(window.get(), Qt::Key_F3);
    auto* finder = window->findChild<FindWindow*>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(window->workspace().books().builds(), 1);
    QSignalSpy replaced(&window->workspace(), &Workspace::bookReplaced);
    replaceBreeding(data.paths, breedingNamed(12, "Renamed"),
                    QDateTime(QDate(2022, 1, 2), QTime(9, 0, 0)));
    ASSERT_TRUE(replaced.wait(kStateTimeoutMs));
    WAIT_UNTIL(!window->workspace().recordingChanges());
    EXPECT_EQ(window->workspace().lastChanges().changes.size(), 12u);  // every horse renamed
    finder->findText()->setText(QStringLiteral("renamed"));
    EXPECT_EQ(finder->findList()->model()->rowCount(), 12);
    EXPECT_EQ(window->workspace().books().builds(), 1);
    EXPECT_EQ(window->workspace().books().kept()->size(), 12);
}

TEST(Hardening, FailedCutWhileTheWindowRunsIsReportedAndLookupsGoOn) {
    AppData data;
    auto window = startOnFileOf2022(data);
    ASSERT_TRUE(window && window->started());
    const QByteArray stamp = readFile(data.paths.stampFile());
    // Something that cannot be replaced where the new file0 must be written.
    ASSERT_TRUE(QDir().mkpath(newChunkFile(data.paths, 0) + QStringLiteral("/x")));

    replaceBreeding(data.paths, breedingNamed(12, "Renamed"),
                    QDateTime(QDate(2022, 1, 2), QTime(9, 0, 0)));
    QString message;
    EXPECT_EQ(lookUpName(*window, 7, &message), QStringLiteral("Horse 7"));
    const QString head =
        FileError(data.paths.chunkFile(0), 0, QStringLiteral("cannot be created: ")).message();
    EXPECT_TRUE(message.startsWith(QStringLiteral("File Error|") + head)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(
        "The lookups use the chunks of the previous breeding file until the next start.")));
    EXPECT_EQ(readFile(data.paths.stampFile()), stamp);
    EXPECT_EQ(lookUpName(*window, 8), QStringLiteral("Horse 8"));
}

// A cut that fails part-way leaves the chunk files a mix of two breeding files: the windows that
// read them all (find by name, best mares, the plan's mares) refuse the mix as the lookup does,
// and read the chunks again once a cut succeeds.
TEST(Hardening, ChunksLeftMixedByAFailedCutAreReadByNoWindow) {
    AppData data;
    auto window = startActive(data);
    ASSERT_TRUE(window);
    QTest::keyClick(window.get(), Qt::Key_F7);
    auto* mares = window->findChild<BestMatesWindow*>();
    ASSERT_NE(mares, nullptr);
    QTest::keyClick(window.get(), Qt::Key_F9);
    auto* plan = window->findChild<PlanWindow*>();
    ASSERT_NE(plan, nullptr);

    // A folder where file4 must go: the move stops after file0 to file3 are replaced.
    ASSERT_TRUE(QFile::remove(data.paths.chunkFile(4)));
    ASSERT_TRUE(QDir().mkdir(data.paths.chunkFile(4)));
    replaceBreeding(data.paths, breedingNamed(12, "Renamed"),
                    QDateTime(QDate(2022, 1, 2), QTime(9, 0, 0)));
    QString message;
    lookUpName(*window, 7, &message);
    ASSERT_TRUE(message.contains("not all from one breeding file")) << message.toStdString();

    const QString refused =
        FileError(data.paths.breedingFile(), 0,
                  QStringLiteral("the last cut of the breeding file failed part-way, so the chunk "
                                 "files are not all from one breeding file; the next start cuts "
                                 "it again"))
            .message();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    const QString found = closeModalDuring([&] { QTest::keyClick(window.get(), Qt::Key_F3); });
    EXPECT_EQ(found, QStringLiteral("File Error|") + refused);
    auto* finder = window->findChild<FindWindow*>();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->findList()->model()->rowCount(), 0);

    for (const auto& rank : std::vector<std::function<void()>>{
             [&] { mares->rankForId(7); }, [&] { mares->rankForStallionName("ALPHA"); }}) {
        rank();
        EXPECT_EQ(mares->messageLabel()->text(), refused);
        EXPECT_FALSE(mares->messageLabel()->isHidden());
        EXPECT_EQ(mares->subjectLabel()->text(), QString());
        EXPECT_EQ(mares->model()->rowCount(), 0);
    }
    plan->addMare(7);
    EXPECT_TRUE(plan->mareIds().empty());
    EXPECT_EQ(plan->messageLabel()->text(), refused);

    ASSERT_TRUE(QDir().rmdir(data.paths.chunkFile(4)));
    replaceBreeding(data.paths, breedingNamed(12, "Again"),
                    QDateTime(QDate(2022, 1, 3), QTime(9, 0, 0)));
    EXPECT_EQ(lookUpName(*window, 7, &message), QStringLiteral("Again 7"));
    EXPECT_EQ(message, QString());
    mares->rankForId(7);
    EXPECT_TRUE(mares->subjectLabel()->text().contains("Again 7"))
        << mares->subjectLabel()->text().toStdString();
    EXPECT_TRUE(mares->messageLabel()->isHidden());
    plan->addMare(7);
    EXPECT_EQ(plan->messageLabel()->text(),
              QStringLiteral("ID 7 (Again 7): sex \"Colt\" is not Mare or Filly"));
}

// ---- an export written while the program runs, in pieces or cut short

// The kind and ID of each change, in the list's order.
std::vector<std::pair<QString, qint32>> kindsAndIds(const std::vector<ExportChange>& changes) {
    std::vector<std::pair<QString, qint32>> out;
    for (const ExportChange& c : changes) out.emplace_back(c.change, c.id);
    return out;
}

// The window started on the file of 2022, its breeding watcher on a fake clock polling every
// 10 ms, and a spy on the book's replacements. Started through ASSERT_NO_FATAL_FAILURE(start()).
struct WatchedStart {
    AppData data;
    StartedApp window;
    BreedingWatcher* watcher = nullptr;
    FakeWatchTime time;
    std::unique_ptr<QSignalSpy> replaced;

    void start() {
        window = startOnFileOf2022(data);
        ASSERT_TRUE(window && window->started());
        watcher = window->workspace().findChild<BreedingWatcher*>();
        ASSERT_NE(watcher, nullptr);
        watcher->setTiming(time.timing(10));
        replaced = std::make_unique<QSignalSpy>(&window->workspace(), &Workspace::bookReplaced);
    }
};

// A game that writes its export in pieces, with pauses longer than the settle time between them:
// the export is cut once, when it is whole, and its list holds just what it changed.
TEST(Hardening, ExportWrittenInPiecesWhileTheWindowRunsIsCutOnceWhole) {
    WatchedStart s;
    ASSERT_NO_FATAL_FAILURE(s.start());

    // Horse 5 renamed, horse 12 gone, horses 13 and 14 new.
    QByteArray fresh;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}) fresh += breedingRecord(n);
    fresh.replace("\"Horse 5\"", "\"Renamed 5\"");
    // Inside line 2 of horse 4, and inside line 4 of horse 9, before its line end.
    const qsizetype cuts[] = {fresh.indexOf("4,SIRE 4,") + 5,
                              fresh.indexOf("9,DAMSDAMSIRE 9") + 20};
    ASSERT_LT(cuts[1], fresh.indexOf("10,\"Horse 10\""));
    writeFile(s.data.paths.breedingFile(), fresh.left(cuts[0]));
    qsizetype written = cuts[0];
    for (qsizetype cut : {cuts[1], fresh.size()}) {
        // The pause lasts until the watcher has seen the piece keep still for the settle time.
        WAIT_UNTIL(s.time.tick() && s.watcher->pending() && !s.watcher->waitingForRecordEnd());
        WAIT_UNTIL(s.time.tick() && (s.watcher->waitingForRecordEnd() || s.replaced->count() > 0));
        EXPECT_EQ(s.replaced->count(), 0) << "after " << written << " bytes";
        QFile file(s.data.paths.breedingFile());
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(fresh.mid(written, cut - written)), cut - written);
        written = cut;
    }
    WAIT_UNTIL(s.time.tick() && s.replaced->count() > 0);
    EXPECT_EQ(s.replaced->count(), 1);
    EXPECT_FALSE(s.window->workspace().breedingChangePending());
    const std::vector<std::pair<QString, qint32>> expected = {{QStringLiteral("new"), 13},
                                                              {QStringLiteral("new"), 14},
                                                              {QStringLiteral("gone"), 12},
                                                              {QStringLiteral("changed"), 5}};
    WAIT_UNTIL(!s.window->workspace().recordingChanges());
    EXPECT_EQ(kindsAndIds(s.window->workspace().lastChanges().changes), expected);
    EXPECT_EQ(s.window->workspace().lastChanges().changes.back().was.toStdString(),
              "name: Horse 5");
    EXPECT_EQ(keptChangeLists(historyDir(s.data.paths.dataDir)).size(), 1);
    EXPECT_EQ(lookUpName(*s.window, 5), QStringLiteral("Renamed 5"));
    EXPECT_EQ(lookUpName(*s.window, 14), QStringLiteral("Horse 14"));
}

// An export that stays cut short inside a record is cut only after the long wait, as a start
// would cut it; a lookup meanwhile waits through that wait for the cut.
TEST(Hardening, ExportCutShortWhileTheWindowRunsIsCutAfterTheLongWait) {
    WatchedStart s;
    ASSERT_NO_FATAL_FAILURE(s.start());
    qint64 cutAt = -1;
    QObject::connect(&s.window->workspace(), &Workspace::bookReplaced, [&] { cutAt = s.time.ms; });

    QByteArray cutShort = breedingNamed(12, "Renamed");
    cutShort.truncate(cutShort.indexOf("8,SIRE 8,") + 5);
    const qint64 writtenAt = s.time.ms;
    writeFile(s.data.paths.breedingFile(), cutShort);
    WAIT_UNTIL(s.time.tick() && (s.watcher->waitingForRecordEnd() || s.replaced->count() > 0));
    EXPECT_EQ(s.replaced->count(), 0);

    EXPECT_EQ(lookUpName(*s.window, 3), QStringLiteral("Renamed 3"));
    EXPECT_EQ(s.replaced->count(), 1);
    EXPECT_GE(cutAt - writtenAt, BreedingWatcher::kInsideRecordSettleMs);
    EXPECT_GT(s.time.sleeps, 0);
    EXPECT_FALSE(s.window->workspace().breedingChangePending());
    // The horses after the cut are not taken for gone: the list stops at the damaged record.
    WAIT_UNTIL(!s.window->workspace().recordingChanges());
    const std::vector<ExportChange>& changes = s.window->workspace().lastChanges().changes;
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().change, QStringLiteral("stopped"));
    EXPECT_EQ(
        std::count_if(changes.begin(), changes.end(),
                      [](const ExportChange& c) { return c.change == QLatin1String("gone"); }),
        0);
}

}  // namespace
