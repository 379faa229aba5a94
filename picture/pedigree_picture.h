#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <array>

#include "dosage/pedigree_text.h"
#include "shared/colours.h"

class QImage;
class QPainter;
class QPrinter;

// The page of a horse or a foal that "Save picture..." and "Print..." give: the chart in the
// window's colours, the grid with its captions and points, the profile and figures, the
// duplicated ancestors and a footer. One painter draws it on an image, a PDF file and a printer.

// The colours of the page; horse is the colour of the horse's box.
struct PictureColours {
    QColor horse = kPaleYellow;
    QColor sireLine = kMaleBlue;
    QColor damLine = kFemalePink;
    QColor cells = QColor(236, 236, 236);  // the points and figures
};

// The colours a lookup gives a view: the horse's box pink for a mare or filly, blue for a horse
// or colt, pale yellow for a foal or no horse.
PictureColours pictureColours(const PedigreeView& view);

// Where everything stands on a page, in the page's own units (an image's pixels, a printer's
// device units). It is drawn for a portrait A4 or Letter page, 1000 layout units wide, the chart
// taking the height a longer page gives; on a wider page it keeps its proportions, centred.
struct PictureLayout {
    double unit = 1;  // page units per layout unit
    QRectF title;
    QRectF horseBox;                 // the horse's name, age and sex
    std::array<QRectF, 7> sireLine;  // the sire-line boxes in the order of kAncestorCaptions
    // The dam-line boxes: dam, sire's dam, dam's dam, then the four of the last column.
    std::array<QRectF, 7> damLine;
    std::array<QRectF, 6> gridHeadings;  // "Name", B, I, C, S, P
    std::array<QRectF, 7> captions;      // kAncestorCaptions
    std::array<QRectF, 7> names;         // the ancestors' names beside their captions
    std::array<QRectF, 35> grid;         // the points: row r, category c at 5 * r + c
    std::array<QRectF, 5> profileHeadings;
    // "Quorvane Profile", "Total pts (max24)", "CD", "DI", "Speed", "Stamina".
    std::array<QRectF, 6> figureCaptions;
    std::array<QRectF, 10> figures;  // profile B to P, total, CD, DI, Speed, Stamina
    QRectF duplicatesCaption;
    QRectF duplicates;
    QRectF footer;
};

PictureLayout pictureLayout(const QSizeF& page);

// Paints the page of view on painter, whose device is page large in its own units, white
// underneath.
void paintPedigree(QPainter& painter, const QSizeF& page, const PedigreeView& view,
                   const PictureColours& colours, const QString& footer);

// The size of the PNG picture: an A4 page at 200 dots per inch.
inline constexpr QSize kPictureSize(1654, 2339);

// The page as a kPictureSize image.
QImage pedigreeImage(const PedigreeView& view, const PictureColours& colours,
                     const QString& footer);

// Write the page to path, a PNG picture or a PDF document of one A4 page, as writeWholeFile
// writes a file: only over a regular file or where none is, the file named replaced only when
// the whole page is written. Throw FileError naming the path when it cannot be written (a folder,
// a FIFO or a device there, a full disk), the file there then as it was.
void writePedigreePng(const QString& path, const PedigreeView& view, const PictureColours& colours,
                      const QString& footer);
void writePedigreePdf(const QString& path, const PedigreeView& view, const PictureColours& colours,
                      const QString& footer);

// Prints the page on the printer as it is set up. False when the printer cannot start. A printer
// that prints to a PDF file writes it as writePedigreePdf writes its file (whole, only a regular
// file) and throws FileError as it does.
bool printPedigree(QPrinter& printer, const PedigreeView& view, const PictureColours& colours,
                   const QString& footer);
