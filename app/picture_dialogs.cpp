/*
 * Runs the save and print dialogs and hands the pedigree page to the writer or printer that the
 * user chose. Saving starts in the folder from pictureFolder and stores a new one only after the
 * file has been written, so a cancelled or failed save leaves the setting alone. Both dialogs turn
 * a FileError into a message box and return normally to the caller.
 */
#include "app/picture_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>

#include "shared/busy_cursor.h"
#include "shared/file_error.h"
#include "shared/file_error_dialog.h"

namespace {

const QString kPng = QStringLiteral(".png");
const QString kPdf = QStringLiteral(".pdf");

bool isPdf(const QString& path) { return path.endsWith(kPdf, Qt::CaseInsensitive); }

}  // namespace

QString pictureFolder() {
    const QString last = QSettings().value(kPictureFolderKey).toString();
    // A remembered folder that has since been deleted or unplugged fails isDir, and the pictures
    // folder is used instead.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

void savePictureDialog(QWidget* parent, const PedigreeView& view, const PictureColours& colours,
                       const QString& footer) {
    QFileDialog dialog(parent, QStringLiteral("Save picture"),
                       QDir(pictureFolder()).filePath(pictureFileName(view, kPng)));
    dialog.setObjectName(QStringLiteral("savePicture"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString pngFilter = QStringLiteral("PNG picture (*.png)");
    dialog.setNameFilters({pngFilter, QStringLiteral("PDF document (*.pdf)")});
    // Qt expects the suffix without its dot, hence mid(1).
    dialog.setDefaultSuffix(kPng.mid(1));
    // Choosing the other type changes the ending of the name proposed.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QString suffix = filter == pngFilter ? kPng : kPdf;
        dialog.setDefaultSuffix(suffix.mid(1));
        const QString chosen = dialog.selectedFiles().value(0);
        // Only a known ending is replaced, so a dot inside a horse's name survives:
        // completeBaseName turns "A.B.png" into "A.B".
        if (chosen.endsWith(kPng, Qt::CaseInsensitive) || isPdf(chosen))
            dialog.selectFile(QFileInfo(chosen).completeBaseName() + suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    const QString path = dialog.selectedFiles().constFirst();
    try {
        // The busy cursor lives inside the try block, so it is gone before an error box opens.
        BusyCursor busy(parent);
        // The name's ending decides the format, not the filter selected.
        if (isPdf(path))
            writePedigreePdf(path, view, colours, footer);
        else
            writePedigreePng(path, view, colours, footer);
    } catch (const FileError& e) {
        showFileErrorBox(parent, e.message());
        return;
    }
    QSettings().setValue(kPictureFolderKey, QFileInfo(path).absolutePath());
}

void printPictureDialog(QWidget* parent, const PedigreeView& view, const PictureColours& colours,
                        const QString& footer) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pictureTitle(view));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted) return;
    bool printed = false;
    try {
        BusyCursor busy(parent);
        printed = printPedigree(printer, view, colours, footer);
    } catch (const FileError& e) {
        // Printed to a file that cannot be written.
        showFileErrorBox(parent, e.message());
        return;
    }
    // A false result is a failure without an exception, so it needs a message of its own.
    if (!printed) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Print"),
                        QStringLiteral("The printer could not start."), QMessageBox::Ok, parent);
        box.exec();
    }
}
