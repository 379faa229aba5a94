/*
 * Builds the message box on the stack and blocks until the user closes it.
 */
#include "shared/file_error_dialog.h"

#include <QMessageBox>

void showFileErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("File Error"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}
