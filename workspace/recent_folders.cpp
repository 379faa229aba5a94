/*
 * Rebuilds the recent list around the folder being added and writes it back whole; the settings
 * hold the only copy.
 */
#include "workspace/recent_folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kRecent = QStringLiteral("dataFolders/recent");

QString cleanFolder(const QString& folder) {
    // Symbolic links are not followed: a link and its target count as two folders.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

QStringList withRecentFolder(const QStringList& list, const QString& folder, int most) {
    const QString first = cleanFolder(folder);
    QStringList result{first};
    for (const QString& entry : list) {
        // The new folder is already in the result, so it stays even when most is 0.
        if (int(result.size()) >= most) break;
        if (entry.isEmpty() || result.contains(cleanFolder(entry))) continue;
        result.push_back(cleanFolder(entry));
    }
    return result;
}

QStringList RecentFolders::folders() const {
    QStringList folders;
    for (const QString& entry : m_settings.value(kRecent).toStringList())
        if (!entry.isEmpty()) folders.push_back(entry);
    // The stored list may be longer than kMost, so reading cuts it too.
    return folders.mid(0, kMost);
}

void RecentFolders::add(const QString& folder) {
    m_settings.setValue(kRecent, withRecentFolder(folders(), folder, kMost));
}
