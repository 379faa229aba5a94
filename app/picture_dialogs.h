#pragma once

#include <QString>

#include "dosage/pedigree_text.h"
#include "picture/pedigree_picture.h"

class QWidget;

// "Save picture..." and "Print..." of the main window: the dialogs around the page that
// picture/ paints.

// The settings key of the folder a picture was last saved in.
inline const QString kPictureFolderKey = QStringLiteral("pictures/folder");

// The folder proposed for a picture: the last one saved in while it exists, else the user's
// pictures folder.
QString pictureFolder();

// Asks for a file, proposing pictureFileName(view) in pictureFolder(); the file dialog asks before
// a file is written over. Writes the page as a PDF when the name ends in ".pdf", as a PNG
// otherwise, and remembers the folder. A file that cannot be written is named in a "File Error"
// box.
void savePictureDialog(QWidget* parent, const PedigreeView& view, const PictureColours& colours,
                       const QString& footer);

// The print dialog, then the page on the printer chosen.
void printPictureDialog(QWidget* parent, const PedigreeView& view, const PictureColours& colours,
                        const QString& footer);
