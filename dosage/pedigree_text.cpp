/*
 * Turns seven ancestor names into a view and writes that view out as text. pedigreeOf builds the
 * grid from the table, the figures from the grid and the cut cell texts from the figures; the
 * other functions only format a view or its parts. The caller fills in the ID, name, age and sex,
 * which pedigreeOf leaves empty. Horse line, page title and file name all depend on which of these
 * are empty, since that is how a foal is told from a horse.
 */
#include "dosage/pedigree_text.h"

#include <QStringList>
#include <algorithm>

#include "dosage/duplicates.h"

const std::array<QString, 7> kAncestorCaptions = {QStringLiteral("Sire"),
                                                  QStringLiteral("Sire's Sire"),
                                                  QStringLiteral("Dam-Sire"),
                                                  QStringLiteral("Sire's Sire's Sire"),
                                                  QStringLiteral("Sire's Dam-Sire"),
                                                  QStringLiteral("Dam-Sire's Sire"),
                                                  QStringLiteral("Dam's Dam-Sire")};

namespace {

constexpr int kFigureCd = 6;
constexpr int kFigureDi = 7;
// The CD and DI cells hold five characters.
constexpr int kShortCell = 5;

}  // namespace

// Cuts a copy, so the caller's full texts stay as they are: the marker "   -- " loses its last
// space, while "  INF" fits whole.
DosageFigures shownFigures(const DosageFigures& figures) {
    DosageFigures shown = figures;
    for (int i : {kFigureCd, kFigureDi}) shown[i] = shown[i].left(kShortCell);
    return shown;
}

PedigreeView pedigreeOf(const ChefTable& table, const AncestorNames& names) {
    PedigreeView view;
    view.ancestors = names;
    view.grid = dosageGrid(table, names);
    view.figures = shownFigures(dosageFigures(view.grid));
    return view;
}

QString figureText(const QString& shown) { return shown.trimmed(); }

QString profileText(const DosageFigures& figures) {
    QStringList parts;
    for (int c = 0; c < 5; ++c) parts << figureText(figures[c]);
    return parts.join(u'-');
}

// With neither ID nor name, the age and sex stand alone without the leading comma. An empty ID or
// name is left out together with its space.
QString horseLine(const PedigreeView& view) {
    const QString ageSex = view.ageSex.trimmed();
    if (view.id.isEmpty() && view.name.isEmpty()) return ageSex;
    QString line = view.id;
    if (!view.name.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + view.name;
    if (!ageSex.isEmpty()) line += QStringLiteral(", ") + ageSex;
    return line;
}

QString pedigreeText(const PedigreeView& view) {
    // Column widths: the longest caption, then the longest name (at least that of the heading).
    qsizetype captionWidth = QStringLiteral("Total pts (max24)").size();
    // The longest caption is "Sire's Sire's Sire" with 18 characters, so values start at column
    // 20. The captions written further down are not measured here, except the total's; a longer
    // one would push its value out of line.
    for (const QString& c : kAncestorCaptions) captionWidth = std::max(captionWidth, c.size());
    qsizetype nameWidth = QStringLiteral("Name").size();
    for (const QString& n : view.ancestors) nameWidth = std::max(nameWidth, n.size());
    constexpr int kCellWidth = 4;

    // Lines carry no trailing spaces, so a row of empty cells ends at its name.
    const auto row = [&](const QString& caption, const QString& value) {
        // leftJustified pads but does not cut, so an overlong caption or name shifts its row
        // rather than losing text.
        QString line = caption.leftJustified(captionWidth + 2) + value;
        while (line.endsWith(u' ')) line.chop(1);
        return line + u'\n';
    };
    QString text = horseLine(view) + u'\n';
    QString heading = QStringLiteral("Name").leftJustified(nameWidth + 2);
    for (const char* column : {"B", "I", "C", "S", "P"})
        heading += QString::fromLatin1(column).rightJustified(kCellWidth);
    text += row(QString(), heading);
    for (int k = 0; k < 7; ++k) {
        QString value = view.ancestors[k].leftJustified(nameWidth + 2);
        // A number of up to three digits keeps a blank before it; an empty cell becomes four
        // blanks, which holds the later columns in place.
        for (int c = 0; c < 5; ++c) value += view.grid[5 * k + c].rightJustified(kCellWidth);
        text += row(kAncestorCaptions[k], value);
    }
    const DosageFigures& f = view.figures;
    // Works on the names as shown; duplicatedAncestors cuts each at its "(" before comparing.
    const QString duplicates = duplicatesText(duplicatedAncestors(view.ancestors));
    text += row(QStringLiteral("Quorvane Profile"), profileText(f));
    text += row(QStringLiteral("Total pts (max24)"), figureText(f[5]));
    text += row(QStringLiteral("CD"), figureText(f[6]));
    text += row(QStringLiteral("DI"), figureText(f[7]));
    text += row(QStringLiteral("Speed"), figureText(f[8]));
    text += row(QStringLiteral("Stamina"), figureText(f[9]));
    text += row(QStringLiteral("Duplicates"),
                duplicates.isEmpty() ? QStringLiteral("none") : duplicates);
    return text;
}

namespace {

// The cell text may carry a leading space (" New Foal"), hence the trim. A view with an ID or a
// name is a horse whatever its age cell says.
bool isFoal(const PedigreeView& view) {
    return view.id.isEmpty() && view.name.isEmpty() &&
           view.ageSex.trimmed() == QLatin1String("New Foal");
}

// "SIRE x DAM-SIRE", leaving out a name that is empty.
QString matingText(const PedigreeView& view) {
    QStringList parents;
    // Index 0 is the sire and index 2 the dam-sire, as in kAncestorCaptions.
    for (const QString& name : {view.ancestors[0], view.ancestors[2]})
        if (!name.isEmpty()) parents << name;
    return parents.join(QStringLiteral(" x "));
}

}  // namespace

QString pictureTitle(const PedigreeView& view) {
    if (isFoal(view)) {
        const QString parents = matingText(view);
        return parents.isEmpty() ? QStringLiteral("New Foal")
                                 : QStringLiteral("New Foal: ") + parents;
    }
    const QString line = horseLine(view);
    return line.isEmpty() ? QStringLiteral("Pedigree") : line;
}

QString pictureFileName(const PedigreeView& view, const QString& suffix) {
    QString base;
    // The trim matters when both parents are empty: "New Foal " becomes "New Foal".
    if (isFoal(view))
        base = (QStringLiteral("New Foal ") + matingText(view)).trimmed();
    else
        base = (view.id + u' ' + view.name).trimmed();
    // Control characters are replaced as well as the reserved ones, so "12345 A/B" becomes "12345
    // A_B".
    for (QChar& c : base)
        if (c < u' ' || QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
    // Windows drops trailing dots and spaces from a name.
    while (base.endsWith(u'.') || base.endsWith(u' ')) base.chop(1);
    // Must follow the chopping, which can use up the whole text: a name of "..." with no ID ends
    // up here. The suffix goes on last, so its own dot is not touched.
    if (base.isEmpty()) base = QStringLiteral("Pedigree");
    return base + suffix;
}

QString pictureFooter(const QString& breedingDateTime) {
    // QUORVANE_VERSION has to expand to a string literal, because it is joined to the text before
    // it at compile time.
    QString footer = QStringLiteral("Quorvane " QUORVANE_VERSION);
    if (!breedingDateTime.isEmpty())
        footer += QStringLiteral(", breeding.txt of ") + breedingDateTime;
    return footer;
}
