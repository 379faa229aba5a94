#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// The data folders opened last, newest first, kept in the settings under "dataFolders/recent".
class RecentFolders {
public:
    static constexpr int kMost = 5;

    // Keeps a reference to settings, which must outlive this.
    explicit RecentFolders(QSettings& settings) : m_settings(settings) {}

    // The folders as kept; entries that are no text are dropped.
    QStringList folders() const;
    // Puts folder first (once, as the system names it), keeping at most kMost.
    void add(const QString& folder);

private:
    QSettings& m_settings;
};

// list with folder first and no other entry naming the same folder, cut to most entries. Two
// names are the same folder when their clean absolute paths are equal.
QStringList withRecentFolder(const QStringList& list, const QString& folder, int most);
