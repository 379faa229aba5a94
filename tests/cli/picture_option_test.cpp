#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "picture/pedigree_picture.h"
#include "shared/text_files.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/file_size_limit.h"
#include "tests/picture/picture_support.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

// The files in a folder, by name.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// A run of each mode with each picture option, the picture going to path.
std::vector<QStringList> pictureRuns(const QString& path) {
    return {{"show", "1", "--png", path},
            {"show", "1", "--pdf", path},
            {"mate", "ALPHA", "DELTA", "ECHO", "--png", path},
            {"mate", "ALPHA", "DELTA", "ECHO", "--pdf", path}};
}

}  // namespace

// show and mate write the page as a PNG, without a display (the run has none), and nothing else:
// no text, no other file.
TEST(PictureOption, APngOfAHorseOrAMating) {
    const struct {
        QStringList arguments;
        QColor horseBox;
    } cases[] = {
        {{"show", "1"}, kMaleBlue},                         // ZARIDOR, a colt
        {{"show", "3"}, kFemalePink},                       // RAIN, OR SHINE, a mare
        {{"mate", "alpha", "delta", "echo"}, kPaleYellow},  // a new foal
    };
    for (const auto& c : cases) {
        CliData data;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("page.png"));
        const QStringList dataFiles = filesIn(data.paths.dataDir);
        const CliRun run = runQuorvane(data.args(c.arguments + QStringList{"--png", path}));
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.status, 0) << what << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, "") << what;
        // (Qt itself may warn there of a missing XDG_RUNTIME_DIR.)
        EXPECT_FALSE(run.err.contains("quorvane:")) << what << ": " << run.err.toStdString();
        EXPECT_EQ(filesIn(out.path()), QStringList{"page.png"}) << what;
        EXPECT_EQ(filesIn(data.paths.dataDir), dataFiles) << what;
        const QImage image(path);
        EXPECT_EQ(image.size(), kPictureSize) << what;
        EXPECT_EQ(image.pixelColor(pictureLayout(QSizeF(kPictureSize)).horseBox.center().toPoint()),
                  c.horseBox)
            << what;
    }
}

// --pdf writes one page with the horse, its ancestors and the breeding file's date-time; both
// options together write both files.
TEST(PictureOption, APdfAndAPngTogether) {
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (Debian's poppler-utils) is missing";
    CliData data;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("zaridor.pdf"));
    const QString png = out.filePath(QStringLiteral("zaridor.png"));
    const CliRun run = runQuorvane(data.args({"show", "1", "--pdf", pdf, "--png", png}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(png).size(), kPictureSize);
    const PdfText text = pdfText(pdf);
    EXPECT_EQ(text.pages, 1);
    for (const QString& shown :
         {QStringLiteral("1 ZARIDOR, 3yo Colt"), QStringLiteral("CHARLIE"),
          QStringLiteral("1x3 ALPHA; 2x3 BRAVO"),
          QStringLiteral("breeding.txt of ") + fileDateTimeText(data.paths.breedingFile())})
        EXPECT_TRUE(text.text.contains(shown)) << shown.toStdString() << "\n"
                                               << text.text.toStdString();
}

// A file that cannot be written ends the run with status 2, naming it; so do a picture with
// --json and an empty file name. A horse that is not there writes nothing.
TEST(PictureOption, ProblemsAndNothingFound) {
    CliData data;
    QTemporaryDir out;
    const QString missing = out.filePath(QStringLiteral("no such folder/page.png"));
    const QString page = out.filePath(QStringLiteral("page.png"));
    const struct {
        QStringList arguments;
        int status;
        QString err;  // a line, or the start of one, on standard error
    } cases[] = {
        {{"show", "1", "--png", missing},
         2,
         "quorvane: " + QDir::toNativeSeparators(missing) + ": cannot be written: "},
        {{"mate", "ALPHA", "DELTA", "ECHO", "--pdf", missing},
         2,
         "quorvane: " + QDir::toNativeSeparators(missing) + ": cannot be written: "},
        {{"show", "1", "--png", page, "--json"}, 2, "quorvane: --json and a picture: choose one\n"},
        {{"show", "1", "--png", ""}, 2, "quorvane: --png needs a file name\n"},
        {{"show", "99", "--png", page}, 1, "quorvane: no horse with ID 99"},
    };
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args(c.arguments));
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_TRUE(run.err.contains(c.err)) << what << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(filesIn(out.path()), QStringList{}) << what;
    }
}

// A picture goes only to a regular file: a folder, a FIFO or a device where it is to go ends the
// run with status 2, naming it, and is left as it was, with no file beside it.
TEST(PictureOption, OnlyARegularFileIsWritten) {
    CliData data;
    QTemporaryDir out;
    const RefusedTargets refused = refusedTargets(out);
    for (const RefusedTarget& target : refused.targets) {
        for (const QStringList& arguments : pictureRuns(target.path)) {
            const CliRun run = runQuorvane(data.args(arguments));
            const std::string what = arguments.join(u' ').toStdString();
            EXPECT_EQ(run.status, 2) << what;
            const QString line = "quorvane: " + shown(target.path) + ": " + target.problem + "\n";
            EXPECT_TRUE(run.err.contains(line)) << what << ": " << run.err.toStdString();
            EXPECT_EQ(run.out, "") << what;
            EXPECT_EQ(kindAt(target.path), target.kind) << what;
        }
    }
    EXPECT_EQ(entriesOf(out.path()), refused.madeIn);
}

// A picture that cannot be written whole (a file-size limit) ends the run with status 2 and the
// system's reason, and leaves no file.
TEST(PictureOption, AShortWriteLeavesNoPicture) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    CliData data;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("page"));
    for (const QStringList& arguments : pictureRuns(path)) {
        const std::string what = arguments.join(u' ').toStdString();
        CliRun run;
        {
            // The run inherits the limit; no test file is written while it holds.
            FileSizeLimit limit(8 * 1024);
            run = runQuorvane(data.args(arguments));
        }
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_TRUE(
            run.err.contains("quorvane: " + shown(path) + ": cannot be written: File too large\n"))
            << what << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(entriesOf(out.path()), QStringList{}) << what;
    }
}
