/*
 * Draws one made-up pedigree as a PNG, a PDF and a printed page and checks the results from
 * outside. Colours are read from the image at the places pictureLayout gives, wording is taken
 * from the PDFs with pdftotext, and the layout is also tested by itself as plain rectangles. The
 * views all come from the same table and ancestors, through horse() and foal(), and files go into
 * a temporary folder of each test.
 */
#include "picture/pedigree_picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "shared/file_error.h"
#include "tests/picture/picture_support.h"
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
    // Both writers share one signature, so the same path and checks serve for each.
    for (const auto& write : {writePedigreePng, writePedigreePdf}) {
        const FileError e =
            thrownFileError([&] { write(inMissingFolder, view, pictureColours(view), QString()); });
        EXPECT_EQ(e.path(), inMissingFolder);
        EXPECT_TRUE(e.problem().startsWith("cannot write the picture"))
            << e.problem().toStdString();
    }
    // Checked after both attempts: neither writer may create the missing folder and put a file
    // there.
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}
