#pragma once

#include <QSettings>
#include <QString>
#include <vector>

#include "dosage/band.h"

// What the plan window keeps between runs, under "plan/" in the settings: my mares' IDs and the
// bands of the user's own. Entries that no longer read (a hand-edited file) are dropped.
class PlanSettings {
public:
    // Keeps a reference to settings, which must outlive this.
    explicit PlanSettings(QSettings& settings) : m_settings(settings) {}

    std::vector<qint32> mares() const;
    void setMares(const std::vector<qint32>& ids);

    // The own bands in the order they were kept.
    std::vector<Band> ownBands() const;
    void setOwnBands(const std::vector<Band>& bands);

private:
    QSettings& m_settings;
};

class BreederNotes;

// The notes of dataDir (BreederNotes::fileIn). When there is no notes file yet and the settings
// were never moved before, my mares and the kept bands of settings are copied into a new one;
// the settings then remember it, so a second data folder starts blank. Settings without mares or
// bands are not written. error: why the copy could
// not be written, or empty.
BreederNotes openBreederNotes(const QString& dataDir, QSettings& settings,
                              QString* error = nullptr);
