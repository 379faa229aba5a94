#include "shared/settings_move.h"

#include <QSettings>

bool moveSettings(const QString& application, const QString& oldOrganisation,
                  const QString& organisation) {
    QSettings to(QSettings::defaultFormat(), QSettings::UserScope, organisation, application);
    if (to.status() != QSettings::NoError || !to.allKeys().isEmpty()) return false;
    const QSettings from(QSettings::defaultFormat(), QSettings::UserScope, oldOrganisation,
                         application);
    // Unreadable old settings are not taken for empty ones: nothing is copied, and nothing marks
    // them as copied.
    if (from.status() != QSettings::NoError) return false;
    const QStringList keys = from.allKeys();
    if (keys.isEmpty()) return false;
    for (const QString& key : keys) to.setValue(key, from.value(key));
    to.setValue(kSettingsMovedKey, from.fileName());
    to.sync();
    return to.status() == QSettings::NoError;
}
