#include "picture/pedigree_picture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>

#include "shared/file_error.h"
#include "tests/file_size_limit.h"
#include "tests/picture/picture_support.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

// Each stallion's five numbers add up to 2, in one place or split over two as for BRAVO.
ChefTable table() {
    ChefTable t;
    t.push_back({QStringLiteral("ALPHA"), {2, 0, 0, 0, 0}});
    t.push_back({QStringLiteral("BRAVO"), {0, 1, 1, 0, 0}});
    t.push_back({QStringLiteral("DELTA"), {0, 0, 0, 2, 0}});
    return t;
}

// ALPHA stands here twice, which the PDF test expects to find as "1x3 ALPHA". BRAVO comes with and
// without a country suffix, CHARLIE and SABLEWOOD QUARRYMAN are not in table(), and the long last
// name is searched for whole in the PDFs.
const AncestorNames kAncestors = {
    "ALPHA", "BRAVO (IRE)", "DELTA", "ALPHA", "CHARLIE", "BRAVO", "SABLEWOOD QUARRYMAN (CAN)"};

// The age text begins with a space because it follows the name and a comma in the heading: "4242
// Harbour Parade, 9yo Mare".
PedigreeView horse(const QString& sex) {
    PedigreeView view = pedigreeOf(table(), kAncestors);
    view.id = QStringLiteral("4242");
    view.name = QStringLiteral("Harbour Parade");
    view.ageSex = QStringLiteral(" 9yo ") + sex;
    view.sex = sex;
    return view;
}

// Sets no id, name or sex, so the horse's box has no sex to take its colour from.
PedigreeView foal() {
    PedigreeView view = pedigreeOf(table(), kAncestors);
    view.ageSex = QStringLiteral(" New Foal");
    return view;
}

// Reads the single pixel nearest the centre, so the box must come from a layout made for the
// image's own size.
QColor colourAt(const QImage& image, const QRectF& box) {
    return image.pixelColor(box.center().toPoint());
}

using WritePicture = void (*)(const QString&, const PedigreeView&, const PictureColours&,
                              const QString&);
struct Writer {
    const char* what;
    WritePicture write;
    QString suffix;
};
const Writer kWriters[] = {{"png", writePedigreePng, QStringLiteral(".png")},
                           {"pdf", writePedigreePdf, QStringLiteral(".pdf")}};

// A printer that prints to a PDF file at path, on A4.
std::unique_ptr<QPrinter> filePrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// A file-size limit well below the size of either picture.
constexpr long long kSmallLimit = 8 * 1024;

}  // namespace

// The picture is A4 at 200 dpi; the horse's box has the colour of its sex, or pale yellow for a
// foal, and the chart's other boxes keep theirs.
TEST(PedigreePicture, APngOfAHorseOrAFoalInTheChartsColours) {
    const struct {
        const char* what;
        PedigreeView view;
        QColor horseBox;
    } cases[] = {
        {"mare", horse("Mare"), kFemalePink}, {"filly", horse("Filly"), kFemalePink},
        {"horse", horse("Horse"), kMaleBlue}, {"colt", horse("Colt"), kMaleBlue},
        {"new foal", foal(), kPaleYellow},
    };
    QTemporaryDir dir;
    const PictureLayout layout = pictureLayout(QSizeF(kPictureSize));
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("%1.png").arg(c.what));
        writePedigreePng(path, c.view, pictureColours(c.view), "Quorvane 0.94");
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << c.what;
        // Checks against a plain number, so a smaller kPictureSize would fail here although the
        // next line would still pass. A4 is 8.27 inches wide, about 1654 pixels at 200 dpi.
        EXPECT_GE(image.width(), 1600) << c.what;
        EXPECT_EQ(image.size(), kPictureSize) << c.what;
        EXPECT_EQ(colourAt(image, layout.horseBox), c.horseBox) << c.what;
        // The seven boxes of each line keep their colour whatever the horse's sex.
        for (size_t k = 0; k < 7; ++k) {
            EXPECT_EQ(colourAt(image, layout.sireLine[k]), kMaleBlue) << c.what << " " << k;
            EXPECT_EQ(colourAt(image, layout.damLine[k]), kFemalePink) << c.what << " " << k;
        }
    }
}

// The window hands over the colour its horse's box shows.
TEST(PedigreePicture, TheHorsesBoxTakesTheColourGiven) {
    PictureColours colours;
    // A green that a mare's box would not have by itself, so a match shows that the colour passed
    // in was used.
    colours.horse = QColor(10, 200, 30);
    const QImage image = pedigreeImage(horse("Mare"), colours, QString());
    EXPECT_EQ(colourAt(image, pictureLayout(QSizeF(kPictureSize)).horseBox), colours.horse);
}

// Every part lies on the page, the parts one below the other and the footer last, on the page
// sizes a user may print on, upright or across.
TEST(PedigreePicture, TheLayoutFitsThePage) {
    // The sizes mix pixels and points, from about 595 by 842 for A4 to 13200 by 10200 for Letter
    // across at 1200 dpi, so the layout has to scale with the page.
    const struct {
        const char* what;
        QSizeF page;
    } cases[] = {
        {"png", QSizeF(kPictureSize)},
        {"A4", QPageSize(QPageSize::A4).sizePoints()},
        {"Letter", QPageSize(QPageSize::Letter).sizePoints()},
        {"A4 across", QPageSize(QPageSize::A4).sizePoints().transposed()},
        {"Letter across, 1200 dpi", QPageSize(QPageSize::Letter).sizePixels(1200).transposed()},
    };
    for (const auto& c : cases) {
        const PictureLayout l = pictureLayout(c.page);
        const QRectF page(QPointF(0, 0), c.page);
        // The horse's box and the last box of each line together stand for the extent of the
        // chart.
        const QRectF chart = l.horseBox.united(l.sireLine[6]).united(l.damLine[6]);
        for (const QRectF& part :
             {l.title, chart, l.names[6], l.grid[34], l.figures[9], l.duplicates, l.footer})
            EXPECT_TRUE(page.contains(part)) << c.what;
        EXPECT_LE(l.title.bottom(), chart.top()) << c.what;
        EXPECT_LE(chart.bottom(), l.gridHeadings[0].top()) << c.what;
        // The grid and the figures lie side by side, so each must end above the duplicates;
        // grid[4], the right end of the first row, must stay left of the captions.
        EXPECT_LE(l.grid[34].bottom(), l.duplicates.top()) << c.what;
        EXPECT_LE(l.figures[9].bottom(), l.duplicates.top()) << c.what;
        EXPECT_LE(l.grid[4].right(), l.figureCaptions[0].left()) << c.what;
        EXPECT_LE(l.duplicates.bottom(), l.footer.top()) << c.what;
    }
}

TEST(PedigreePicture, APdfOfOnePageWithTheHorsesName) {
    // Without the tool the text cannot be read back, so the test is skipped and does not fail.
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (Debian's poppler-utils) is missing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("4242 Harbour Parade.pdf"));
    const PedigreeView view = horse("Mare");
    writePedigreePdf(path, view, pictureColours(view), "Quorvane 0.94, breeding.txt of today");
    const PdfText pdf = pdfText(path);
    EXPECT_EQ(pdf.pages, 1);
    // One probe for each part of the page: heading, ancestor, captions, duplicates and the text
    // passed in last.
    for (const char* shown :
         {"4242 Harbour Parade, 9yo Mare", "SABLEWOOD QUARRYMAN (CAN)", "Sire's Dam-Sire",
          "Quorvane Profile", "1x3 ALPHA", "breeding.txt of today"})
        EXPECT_TRUE(pdf.text.contains(shown)) << shown << "\n" << pdf.text.toStdString();
}

// Printing paints the same page; here the printer writes a PDF file.
TEST(PedigreePicture, PrintingPaintsTheSamePage) {
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (Debian's poppler-utils) is missing";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // Letter, unlike the A4 picture, so the page has to fit the printer's own paper.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const PedigreeView view = foal();
    ASSERT_TRUE(printPedigree(printer, view, pictureColours(view), QString()));
    const PdfText pdf = pdfText(printer.outputFileName());
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains("New Foal")) << pdf.text.toStdString();
    EXPECT_TRUE(pdf.text.contains("SABLEWOOD QUARRYMAN (CAN)")) << pdf.text.toStdString();
}

// A file that cannot be written is named, and nothing is written.
TEST(PedigreePicture, AFileThatCannotBeWrittenIsNamed) {
    QTemporaryDir dir;
    const PedigreeView view = horse("Colt");
    const QString inMissingFolder = dir.filePath(QStringLiteral("no such folder/horse.png"));
    for (const Writer& w : kWriters) {
        const FileError e = thrownFileError(
            [&] { w.write(inMissingFolder, view, pictureColours(view), QString()); });
        EXPECT_EQ(e.path(), shown(inMissingFolder)) << w.what;
        EXPECT_TRUE(e.problem().startsWith("cannot be written: ")) << e.problem().toStdString();
    }
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

// A folder, a FIFO or a device where the picture goes is refused, named, and left as it was: no
// picture takes its place, no temporary file is left beside it.
TEST(PedigreePicture, OnlyARegularFileIsWritten) {
    QTemporaryDir dir;
    const PedigreeView view = horse("Mare");
    const RefusedTargets refused = refusedTargets(dir);
    for (const RefusedTarget& target : refused.targets) {
        for (const Writer& w : kWriters) {
            const std::string what = w.what + std::string(" to ") + target.path.toStdString();
            const FileError e = thrownFileError(
                [&] { w.write(target.path, view, pictureColours(view), QString()); });
            EXPECT_EQ(e.path(), shown(target.path)) << what;
            EXPECT_EQ(e.problem(), target.problem) << what;
            EXPECT_EQ(kindAt(target.path), target.kind) << what;
        }
    }
    EXPECT_EQ(entriesOf(dir.path()), refused.madeIn) << "left beside them";
    EXPECT_EQ(entriesOf(dir.filePath(QStringLiteral("folder"))), QStringList{});
}

// A write that falls short (a file-size limit) leaves no picture where there was none and the
// earlier picture where there was one, and says why.
TEST(PedigreePicture, AShortWriteLeavesNoPictureAndKeepsTheOneBefore) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    const PedigreeView view = horse("Horse");
    for (const Writer& w : kWriters) {
        {
            QTemporaryDir dir;
            const QString whole = dir.filePath(QStringLiteral("whole") + w.suffix);
            w.write(whole, view, pictureColours(view), QString());
            ASSERT_GT(QFileInfo(whole).size(), 2 * kSmallLimit) << w.what << " fits the limit";
        }
        for (const bool before : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("horse") + w.suffix);
            if (before) writeFile(path, "the picture before");
            const std::string what = w.what + std::string(before ? " over a picture" : " new");
            const FileError e = thrownFileError([&] {
                FileSizeLimit limit(kSmallLimit);
                w.write(path, view, pictureColours(view), QString());
            });
            EXPECT_EQ(e.path(), shown(path)) << what;
            EXPECT_EQ(e.problem(), QStringLiteral("cannot be written: File too large")) << what;
            EXPECT_EQ(entriesOf(dir.path()),
                      before ? QStringList{QFileInfo(path).fileName()} : QStringList{})
                << what;
            if (before) {
                EXPECT_EQ(readFile(path), QByteArray("the picture before")) << what;
            }
        }
    }
}

// Printing to a file ("Print to File (PDF)") writes only a regular file: a folder, a FIFO (which
// the printer would wait on) or a device there is refused, named and left as it was.
TEST(PedigreePicture, PrintingToAFileWritesOnlyARegularFile) {
    QTemporaryDir dir;
    const PedigreeView view = horse("Mare");
    const RefusedTargets refused = refusedTargets(dir);
    for (const RefusedTarget& target : refused.targets) {
        const std::string what = target.path.toStdString();
        const auto printer = filePrinter(target.path);
        const FileError e = thrownFileError(
            [&] { printPedigree(*printer, view, pictureColours(view), QString()); });
        EXPECT_EQ(e.path(), shown(target.path)) << what;
        EXPECT_EQ(e.problem(), target.problem) << what;
        EXPECT_EQ(kindAt(target.path), target.kind) << what;
    }
    EXPECT_EQ(entriesOf(dir.path()), refused.madeIn);
}

// Printing to a file that cannot be written whole leaves no file, or the one before as it was.
TEST(PedigreePicture, PrintingToAFileThatFallsShortKeepsTheFileBefore) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    const PedigreeView view = horse("Mare");
    for (const bool before : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        if (before) writeFile(path, "printed before");
        const auto printer = filePrinter(path);
        const FileError e = thrownFileError([&] {
            FileSizeLimit limit(kSmallLimit);
            printPedigree(*printer, view, pictureColours(view), QString());
        });
        const char* what = before ? "over a file" : "new";
        EXPECT_EQ(e.path(), shown(path)) << what;
        EXPECT_EQ(e.problem(), QStringLiteral("cannot be written: File too large")) << what;
        EXPECT_EQ(entriesOf(dir.path()),
                  before ? QStringList{QStringLiteral("printed.pdf")} : QStringList{})
            << what;
        if (before) {
            EXPECT_EQ(readFile(path), QByteArray("printed before")) << what;
        }
    }
}

// A file printed keeps the printer's settings: grey scale, and the page painted up to its edges
// when the printer paints so, within the margins otherwise.
TEST(PedigreePicture, PrintingToAFileKeepsThePrintersSettings) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (Debian's poppler-utils) is missing";
    const PedigreeView view = horse("Mare");
    const auto same = [](const QColor& c) { return c; };
    const auto grey = [](const QColor& c) {
        const int g = qGray(c.rgb());
        return QColor(g, g, g);
    };
    const struct {
        const char* what;
        QPrinter::ColorMode mode;
        bool fullPage;
        std::function<QColor(const QColor&)> printed;
    } cases[] = {
        {"colour, whole page", QPrinter::Color, true, same},
        {"grey scale, whole page", QPrinter::GrayScale, true, grey},
        {"colour, within the margins", QPrinter::Color, false, same},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        const auto printer = filePrinter(path);
        printer->setColorMode(c.mode);
        printer->setFullPage(c.fullPage);
        printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        ASSERT_TRUE(printPedigree(*printer, view, pictureColours(view), QString())) << c.what;
        // The page at 100 dots per inch.
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                      QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
        ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << c.what;
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        ASSERT_FALSE(page.isNull()) << c.what;
        // Where the page was painted: all of it, or the part within the 20 mm margins.
        const double margin = c.fullPage ? 0 : 20 / 25.4 * 100;
        const PictureLayout l =
            pictureLayout(QSizeF(page.width() - 2 * margin, page.height() - 2 * margin));
        const auto colourIn = [&](const QRectF& box) {
            return page.pixelColor((box.center() + QPointF(margin, margin)).toPoint());
        };
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
                   std::abs(a.blue() - b.blue()) <= 1;
        };
        EXPECT_TRUE(near(colourIn(l.horseBox), c.printed(kFemalePink)))
            << c.what << ": " << colourIn(l.horseBox).name().toStdString();
        // The small boxes of the last column, which a page painted out of place would miss.
        for (size_t k = 3; k < 7; ++k) {
            EXPECT_TRUE(near(colourIn(l.sireLine[k]), c.printed(kMaleBlue))) << c.what << " " << k;
            EXPECT_TRUE(near(colourIn(l.damLine[k]), c.printed(kFemalePink))) << c.what << " " << k;
        }
    }
}
