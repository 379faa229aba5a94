#include "picture/pedigree_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "breeding/record_reader.h"
#include "dosage/duplicates.h"
#include "shared/file_error.h"
#include "shared/ui_metrics.h"
#include "shared/whole_file.h"

namespace {

// The layout, in layout units: a portrait page is 1000 wide; a Letter page (the shortest one it
// is made for) 1294 high.
constexpr double kPageWidth = 1000;
constexpr double kLetterHeight = 1294;
constexpr double kMargin = 60;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kChartTop = 124;
constexpr double kChartHeight = 520;  // on a Letter page; a longer one gives the chart the rest
constexpr double kColumnWidth = kContentWidth / 4;
constexpr double kRow = 32;            // the rows of the grid and the figures
constexpr double kCellGap = 2;         // between two cells of the grid
constexpr double kCaptionWidth = 150;  // the grid's captions
constexpr double kNameWidth = 240;
constexpr double kPointsWidth = 30;
constexpr double kFiguresLeft = 570;  // from the content's left edge
constexpr double kFigureCaptionWidth = 160;
constexpr double kFigureWidth = 80;

// Type sizes, in layout units.
constexpr double kTitleSize = 30;
constexpr double kHorseNameSize = 22;
constexpr double kNameSize = 16;
constexpr double kTableSize = 14;
constexpr double kFooterSize = 11;
constexpr double kPadding = 8;  // inside the chart's boxes

const QColor kBorder(96, 96, 96);
const QColor kFooterText(96, 96, 96);

// Where each sire-line and dam-line box of the chart stands: its column (1 the parents, 3 the
// great-grandparents) and its row within the column, from the top.
struct ChartPlace {
    int column, row;
};
constexpr ChartPlace kSirePlaces[7] = {{1, 0}, {2, 0}, {2, 2}, {3, 0}, {3, 2}, {3, 4}, {3, 6}};
constexpr ChartPlace kDamPlaces[7] = {{1, 1}, {2, 1}, {2, 3}, {3, 1}, {3, 3}, {3, 5}, {3, 7}};

const char* const kFigureCaptions[6] = {
    "Quorvane Profile", "Total pts (max24)", "CD", "DI", "Speed", "Stamina"};
const char* const kCategories[5] = {"B", "I", "C", "S", "P"};

}  // namespace

PictureColours pictureColours(const PedigreeView& view) {
    PictureColours colours;
    if (isFemale(view.sex))
        colours.horse = kFemalePink;
    else if (isMale(view.sex))
        colours.horse = kMaleBlue;
    return colours;
}

PictureLayout pictureLayout(const QSizeF& page) {
    PictureLayout l;
    l.unit = std::min(page.width() / kPageWidth, page.height() / kLetterHeight);
    const double pageHeight = page.height() / l.unit;
    const double left = (page.width() / l.unit - kPageWidth) / 2 + kMargin;
    const auto at = [&](double x, double y, double width, double height) {
        return QRectF(x * l.unit, y * l.unit, width * l.unit, height * l.unit);
    };

    l.title = at(left, kMargin, kContentWidth, 44);
    const double chartHeight = kChartHeight + pageHeight - kLetterHeight;
    l.horseBox = at(left, kChartTop, kColumnWidth, chartHeight);
    const auto chartBox = [&](ChartPlace p) {
        const double height = chartHeight / (1 << p.column);
        return at(left + p.column * kColumnWidth, kChartTop + p.row * height, kColumnWidth, height);
    };
    for (size_t k = 0; k < 7; ++k) {
        l.sireLine[k] = chartBox(kSirePlaces[k]);
        l.damLine[k] = chartBox(kDamPlaces[k]);
    }

    // The grid on the left, the figures on the right, their headings on one line.
    const double top = kChartTop + chartHeight + 36;
    const auto cell = [&](double x, double y, double width) {
        return at(x, y, width - kCellGap, kRow - kCellGap);
    };
    const double pointsLeft = left + kCaptionWidth + kNameWidth;
    l.gridHeadings[0] = cell(left + kCaptionWidth, top, kNameWidth);
    for (int c = 0; c < 5; ++c)
        l.gridHeadings[size_t(c) + 1] = cell(pointsLeft + c * kPointsWidth, top, kPointsWidth);
    for (int r = 0; r < 7; ++r) {
        const double y = top + kRow * (r + 1);
        l.captions[size_t(r)] = cell(left, y, kCaptionWidth);
        l.names[size_t(r)] = cell(left + kCaptionWidth, y, kNameWidth);
        for (int c = 0; c < 5; ++c)
            l.grid[size_t(5 * r + c)] = cell(pointsLeft + c * kPointsWidth, y, kPointsWidth);
    }
    const double figuresLeft = left + kFiguresLeft;
    const double valuesLeft = figuresLeft + kFigureCaptionWidth;
    for (int c = 0; c < 5; ++c) {
        l.profileHeadings[size_t(c)] = cell(valuesLeft + c * kPointsWidth, top, kPointsWidth);
        l.figures[size_t(c)] = cell(valuesLeft + c * kPointsWidth, top + kRow, kPointsWidth);
    }
    for (int k = 0; k < 6; ++k) {
        const double y = top + kRow * (k + 1);
        l.figureCaptions[size_t(k)] = cell(figuresLeft, y, kFigureCaptionWidth);
        if (k > 0) l.figures[size_t(k) + 4] = cell(valuesLeft, y, kFigureWidth);
    }

    const double duplicatesTop = top + 8 * kRow + 20;
    l.duplicatesCaption = cell(left, duplicatesTop, kCaptionWidth);
    l.duplicates =
        at(left + kCaptionWidth, duplicatesTop, kContentWidth - kCaptionWidth, 2.5 * kRow);
    l.footer = at(left, pageHeight - kMargin - 24, kContentWidth, 24);
    return l;
}

void paintPedigree(QPainter& painter, const QSizeF& page, const PedigreeView& view,
                   const PictureColours& colours, const QString& footer) {
    const PictureLayout l = pictureLayout(page);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), page), Qt::white);

    // Type is sized in the page's units, so that it is drawn at the device's own resolution.
    // The windows' Arial face: Arial itself where it is installed, Liberation Sans elsewhere.
    const auto font = [&](double size, bool bold = false) {
        QFont f = uiFont(QStringLiteral("Arial"), 8.25, bold);
        f.setPixelSize(std::max(1, qRound(size * l.unit)));
        return f;
    };
    const auto text = [&](const QRectF& rect, int flags, const QString& t, const QFont& f,
                          const QColor& colour = Qt::black) {
        painter.setFont(f);
        painter.setPen(colour);
        painter.drawText(rect, flags, t);
    };
    // One line, cut with an ellipsis where it would not fit.
    const auto line = [&](const QRectF& rect, int alignment, const QString& t, const QFont& f,
                          const QColor& colour = Qt::black) {
        const QString shown =
            QFontMetricsF(f, painter.device()).elidedText(t, Qt::ElideRight, rect.width());
        text(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown, f, colour);
    };
    const auto box = [&](const QRectF& rect, const QColor& fill) {
        painter.fillRect(rect, fill);
        painter.setPen(QPen(kBorder, 1.5 * l.unit));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    };
    const double pad = kPadding * l.unit;
    const int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    line(l.title, Qt::AlignLeft, pictureTitle(view), font(kTitleSize, true));

    // The chart: the horse's name with its age and sex beneath, the sire line named, the dam
    // line empty, as in the window.
    box(l.horseBox, colours.horse);
    const QRectF horseInside = l.horseBox.adjusted(pad, pad, -pad, -pad);
    const QFont horseFont = font(kHorseNameSize, true);
    painter.setFont(horseFont);
    const double nameHeight =
        view.name.isEmpty() ? 0 : painter.boundingRect(horseInside, wrapped, view.name).height();
    text(horseInside, wrapped, view.name, horseFont);
    text(horseInside.adjusted(0, nameHeight + pad / 2, 0, 0), wrapped, view.ageSex.trimmed(),
         font(kNameSize));
    for (size_t k = 0; k < 7; ++k) {
        box(l.sireLine[k], colours.sireLine);
        box(l.damLine[k], colours.damLine);
        text(l.sireLine[k].adjusted(pad, pad / 2, -pad, -pad / 2), wrapped, view.ancestors[k],
             font(kNameSize));
    }

    // The grid: captions, names and points.
    const QFont table = font(kTableSize);
    const QFont bold = font(kTableSize, true);
    line(l.gridHeadings[0], Qt::AlignLeft, QStringLiteral("Name"), bold);
    for (size_t c = 0; c < 5; ++c) {
        line(l.gridHeadings[c + 1], Qt::AlignHCenter, QLatin1String(kCategories[c]), bold);
        line(l.profileHeadings[c], Qt::AlignHCenter, QLatin1String(kCategories[c]), bold);
    }
    for (size_t r = 0; r < 7; ++r) {
        line(l.captions[r], Qt::AlignLeft, kAncestorCaptions[r], table);
        line(l.names[r], Qt::AlignLeft, view.ancestors[r], table);
        for (size_t c = 0; c < 5; ++c) {
            painter.fillRect(l.grid[5 * r + c], colours.cells);
            line(l.grid[5 * r + c], Qt::AlignHCenter, view.grid[5 * r + c], table);
        }
    }

    // The profile and the figures, bold as in the window.
    for (size_t k = 0; k < 6; ++k)
        line(l.figureCaptions[k], Qt::AlignLeft, QLatin1String(kFigureCaptions[k]),
             k == 0 ? bold : table);
    for (size_t i = 0; i < 10; ++i) {
        painter.fillRect(l.figures[i], colours.cells);
        line(l.figures[i], Qt::AlignHCenter, figureText(view.figures[i]), bold);
    }

    // "none" as the copy text writes it, once there are ancestors to compare.
    QString duplicates = duplicatesText(duplicatedAncestors(view.ancestors));
    const bool named = std::any_of(view.ancestors.begin(), view.ancestors.end(),
                                   [](const QString& name) { return !name.isEmpty(); });
    if (duplicates.isEmpty() && named) duplicates = QStringLiteral("none");
    line(l.duplicatesCaption, Qt::AlignLeft, QStringLiteral("Duplicates"), table);
    // Its first line level with the caption.
    const double lineHeight = QFontMetricsF(table, painter.device()).height();
    const double firstLine = (l.duplicatesCaption.height() - lineHeight) / 2;
    text(l.duplicates.adjusted(0, firstLine, 0, 0), wrapped, duplicates, table);

    painter.setPen(QPen(kBorder, 1 * l.unit));
    painter.drawLine(l.footer.topLeft(), l.footer.topRight());
    line(l.footer.adjusted(0, 2 * l.unit, 0, 0), Qt::AlignLeft, footer, font(kFooterSize),
         kFooterText);
    painter.restore();
}

QImage pedigreeImage(const PedigreeView& view, const PictureColours& colours,
                     const QString& footer) {
    QImage image(kPictureSize, QImage::Format_RGB32);
    // 200 dots per inch, so that the picture prints as an A4 page.
    const int dotsPerMetre = qRound(200 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    paintPedigree(painter, QSizeF(image.size()), view, colours, footer);
    return image;
}

namespace {

// Thrown when a page cannot be made into the bytes of its file; the file is then not touched.
FileError notMade(const QString& path) {
    return FileError(QDir::toNativeSeparators(path), 0,
                     QStringLiteral("cannot be written: the picture could not be made"));
}

// The bytes of a PDF document of the page on layout, at resolution dots per inch.
QByteArray pdfBytes(const QString& path, const QPageLayout& layout, int resolution,
                    const QString& title, const PedigreeView& view, const PictureColours& colours,
                    const QString& footer) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) throw notMade(path);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(layout);
    writer.setResolution(resolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quorvane " QUORVANE_VERSION));
    QPainter painter;
    if (!painter.begin(&writer)) throw notMade(path);
    paintPedigree(painter, QSizeF(writer.width(), writer.height()), view, colours, footer);
    if (!painter.end()) throw notMade(path);
    return bytes;
}

// The colours as a printer set to grey scale prints them.
PictureColours greyColours(const PictureColours& colours) {
    const auto grey = [](const QColor& c) {
        const int g = qGray(c.rgb());
        return QColor(g, g, g);
    };
    return {grey(colours.horse), grey(colours.sireLine), grey(colours.damLine),
            grey(colours.cells)};
}

}  // namespace

// The page is made into bytes first and written whole after, so that the target is refused
// before the page is painted and a file written is always a whole page.
void writePedigreePng(const QString& path, const PedigreeView& view, const PictureColours& colours,
                      const QString& footer) {
    requireWritableTarget(path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !pedigreeImage(view, colours, footer).save(&buffer, "PNG"))
        throw notMade(path);
    writeWholeFile(path, bytes);
}

void writePedigreePdf(const QString& path, const PedigreeView& view, const PictureColours& colours,
                      const QString& footer) {
    requireWritableTarget(path);
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    writeWholeFile(path, pdfBytes(path, a4, 600, pictureTitle(view), view, colours, footer));
}

bool printPedigree(QPrinter& printer, const PedigreeView& view, const PictureColours& colours,
                   const QString& footer) {
    // Printing to a file ("Print to File (PDF)") writes it as the PDF above is written, on the
    // page, in the margins and at the resolution the printer is set to.
    const QString file = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        requireWritableTarget(file);
        // The layout is in full-page mode when the printer is.
        const PictureColours shown =
            printer.colorMode() == QPrinter::GrayScale ? greyColours(colours) : colours;
        writeWholeFile(file, pdfBytes(file, printer.pageLayout(), printer.resolution(),
                                      printer.docName(), view, shown, footer));
        return true;
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    paintPedigree(painter, QSizeF(printer.width(), printer.height()), view, colours, footer);
    return painter.end();
}
