#pragma once

#include <QString>
#include <array>

#include "dosage/dosage.h"

// The grid's row captions in the order of the seven sire-line ancestors (Text3 to Text9).
extern const std::array<QString, 7> kAncestorCaptions;

// What the main window shows for a horse or a foal, as values: the copy text and the command
// line are written from it.
struct PedigreeView {
    QString id;      // the horse's ID; empty for a foal
    QString name;    // the horse's box
    QString ageSex;  // the age and sex cell as shown (" 3yo Colt", " New Foal")
    QString sex;     // the horse's sex as its record gives it ("Mare"); empty for a foal
    AncestorNames ancestors;
    DosageGrid grid;
    DosageFigures figures;  // as the cells show them (see shownFigures)
};

// The figures as the window's cells show them: CD and DI keep their first five characters.
DosageFigures shownFigures(const DosageFigures& figures);

// The view of seven names as a lookup or a mating shows them: their grid from the table and the
// figures of that grid.
PedigreeView pedigreeOf(const ChefTable& table, const AncestorNames& names);

// A figure without its padding spaces: " 2.36" gives "2.36", "   --" gives "--".
QString figureText(const QString& shown);

// The profile in the field's notation B-I-C-S-P: "4-5-12-1-0".
QString profileText(const DosageFigures& figures);

// The horse line: "12345 ZARIDOR, 3yo Colt", or "New Foal" for a foal.
QString horseLine(const PedigreeView& view);

// The plain text of the copy (F8) and of the command line's show and mate: the horse line, the
// seven ancestors with their captions and points, the profile, total, CD, DI, Speed, Stamina and
// the duplicated ancestors ("none" when there are none), aligned in columns, each line ended by
// "\n".
QString pedigreeText(const PedigreeView& view);

// The title of a view's page: the horse line, or for a foal "New Foal: SIRE x DAM-SIRE"; "Pedigree"
// when the view shows nothing.
QString pictureTitle(const PedigreeView& view);

// The file name proposed for a view's picture, with the suffix (".png"): "12345 ZARIDOR.png",
// "New Foal SIRE x DAM-SIRE.png", "Pedigree.png" when the view shows nothing. Characters that a
// file name cannot hold on Windows become "_".
QString pictureFileName(const PedigreeView& view, const QString& suffix);

// The footer of a picture: the program's name and version, and the date-time of the breeding
// file when there is one: "Quorvane 0.94, breeding.txt of 2024-05-01 14:03:22".
QString pictureFooter(const QString& breedingDateTime);
