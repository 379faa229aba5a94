/*
 * Seeds a value under the old settings organisation, runs setUpApplication() and reads the value
 * back through a default QSettings.
 */
#include "app/application_setup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include "shared/settings_move.h"
#include "tests/test_support.h"

// The program names itself for the desktop and for its settings, and takes the settings it kept
// before it named an organisation.

TEST(ApplicationSetup, NamesTheProgramAndMovesTheOldSettings) {
    // The names are global to the process, so they are kept here and put back at the end; the
    // checks between are EXPECTs, which don't return early.
    const QString app = QCoreApplication::applicationName();
    const QString organisation = QCoreApplication::organizationName();
    {
        // The inner scope destroys this QSettings, which writes its value out, before
        // setUpApplication() looks for old settings.
        QSettings old(QSettings::defaultFormat(), QSettings::UserScope, kOldSettingsOrganisation,
                      QStringLiteral("Quorvane"));
        old.setValue("windows/Notes/geometry", QByteArray("kept"));
    }
    setUpApplication();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.quorvane.Quorvane");
    EXPECT_EQ(QCoreApplication::applicationName(), "Quorvane");
    EXPECT_EQ(QCoreApplication::organizationName(), "Quorvane");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Built without arguments, it takes its organisation and application from the names just set.
    const QSettings settings;
    EXPECT_EQ(settings.organizationName(), "Quorvane");
    EXPECT_EQ(settings.value("windows/Notes/geometry").toByteArray(), "kept");
    EXPECT_TRUE(settings.contains(kSettingsMovedKey));
    QCoreApplication::setApplicationName(app);
    QCoreApplication::setOrganizationName(organisation);
}
