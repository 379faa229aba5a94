/*
 * Runs moveSettings against real settings files in a temporary folder and compares what stands
 * under both organisations before and after. The small helpers open a new QSettings on each call,
 * so the checks see what was stored and not the state of an object kept open. A SettingsFolder
 * must exist before the first of them is used, since it redirects where user settings are kept.
 * The table test then runs the move twice for each starting state.
 */
#include "shared/settings_move.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

#include "tests/test_support.h"

// The settings kept under "Unknown Organization" before the program named its organisation are
// copied, once, to those under "Quorvane"; nothing is lost and nothing newer is written over.

namespace {

using Keys = std::map<QString, QString>;

const QString kApp = QStringLiteral("Quorvane");

QSettings settingsOf(const QString& organisation) {
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, organisation, kApp);
}

// Adds or replaces the given keys and leaves others in place. sync writes the file now and makes a
// failure visible in status, so that moveSettings starts from settings that are really stored.
void write(const QString& organisation, const Keys& keys) {
    QSettings settings(QSettings::defaultFormat(), QSettings::UserScope, organisation, kApp);
    for (const auto& [key, value] : keys) settings.setValue(key, value);
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError);
}

// Keys in groups come back with their full name, such as windows/BestMates/geometry, and each
// value as text. The map makes comparisons independent of the order of keys.
Keys read(const QString& organisation) {
    const QSettings settings(QSettings::defaultFormat(), QSettings::UserScope, organisation, kApp);
    Keys keys;
    for (const QString& key : settings.allKeys()) keys[key] = settings.value(key).toString();
    return keys;
}

QString fileOf(const QString& organisation) {
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, organisation, kApp)
        .fileName();
}

// The redirection holds for the whole process and for settings objects made after it. The folder
// and its files are deleted when this goes out of scope, so each case starts empty.
struct SettingsFolder {
    QTemporaryDir dir;
    SettingsFolder() {
        // Both formats are redirected because the helpers use the default format, which may be
        // either.
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, dir.path());
    }
};

}  // namespace

TEST(SettingsMove, OldOnlyNewOnlyBothNeither) {
    // The two sets share ranking/band with different values. In the case "both" the result must be
    // the new set alone, so either overwriting "Sprint" or adding the two other old keys would be
    // noticed.
    const Keys oldKeys = {{"windows/BestMates/geometry", "old place"},
                          {"ranking/band", "Classic"},
                          {"changes/showAfterExport", "false"}};
    const Keys newKeys = {{"ranking/band", "Sprint"}};
    const struct {
        const char* name;
        Keys old, now;  // before
        bool moved;
        Keys after;  // the new settings after, but for the marker
    } cases[] = {
        {"old only", oldKeys, {}, true, oldKeys},
        {"new only", {}, newKeys, false, newKeys},
        {"both", oldKeys, newKeys, false, newKeys},
        {"neither", {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        // An empty set is not written at all, so that "not there" means no file and not an empty
        // one.
        if (!c.old.empty()) write(kOldSettingsOrganisation, c.old);
        if (!c.now.empty()) write(kSettingsOrganisation, c.now);
        EXPECT_EQ(moveSettings(kApp), c.moved);
        Keys after = read(kSettingsOrganisation);
        const auto marker = after.find(kSettingsMovedKey);
        // A move leaves a marker key that holds the path of the old file. It is taken out here so
        // that the rest can be compared with the keys of the case.
        if (c.moved) {
            ASSERT_NE(marker, after.end());
            EXPECT_EQ(marker->second, fileOf(kOldSettingsOrganisation));
            after.erase(marker);
        } else {
            EXPECT_EQ(marker, after.end());
        }
        EXPECT_EQ(after, c.after);
        // The old settings are left whole.
        EXPECT_EQ(read(kOldSettingsOrganisation), c.old);
        // Neither: no file is made.
        if (c.old.empty() && c.now.empty())
            EXPECT_FALSE(QFileInfo::exists(fileOf(kSettingsOrganisation)));
        // A second start copies nothing more, also after the old settings changed.
        if (!c.old.empty()) write(kOldSettingsOrganisation, {{"ranking/band", "Stamina"}});
        // For "old only" the old band is now "Stamina", yet "Classic", copied by the first run,
        // has to stay.
        EXPECT_FALSE(moveSettings(kApp));
        after = read(kSettingsOrganisation);
        after.erase(kSettingsMovedKey);
        EXPECT_EQ(after, c.after);
    }
}

TEST(SettingsMove, TheFilesAreTheOrganisationsOwn) {
    SettingsFolder folder;
    const struct {
        QString organisation;
        const char* folder;
    } cases[] = {{kSettingsOrganisation, "/Quorvane"},
                 {kOldSettingsOrganisation, "/Unknown Organization"}};
    for (const auto& c : cases) {
        const QFileInfo file(fileOf(c.organisation));
        EXPECT_EQ(file.absolutePath(), QFileInfo(folder.dir.path() + c.folder).absoluteFilePath());
        // The extension is left open, as it depends on the settings format.
        EXPECT_EQ(file.completeBaseName(), "Quorvane");
    }
}
