#pragma once

#include <QString>

// The organisation the settings are kept under, and the one Qt used on Linux before the program
// named one ("Unknown Organization", so ~/.config/Unknown Organization/Quorvane.conf).
inline const QString kSettingsOrganisation = QStringLiteral("Quorvane");
inline const QString kOldSettingsOrganisation = QStringLiteral("Unknown Organization");
// The key left in the new settings once the old ones were copied: the old file's name.
inline const QString kSettingsMovedKey = QStringLiteral("settings/movedFrom");

// Copies every key of application's settings under oldOrganisation to those under organisation,
// once: only when the new settings hold no key and the old ones hold some, and then leaves
// kSettingsMovedKey. The old settings are left as they are; new ones are never written over.
// Returns whether keys were copied.
bool moveSettings(const QString& application,
                  const QString& oldOrganisation = kOldSettingsOrganisation,
                  const QString& organisation = kSettingsOrganisation);
