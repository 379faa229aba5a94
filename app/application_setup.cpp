#include "app/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "shared/app_icon.h"
#include "shared/settings_move.h"

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(kSettingsOrganisation);
    // Lets the desktop match the windows to the menu entry (and its icon) on Wayland and X11.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(QPixmap::fromImage(appIcon()));
    moveSettings(QApplication::applicationName());
}
