/*
 * Keeps the plan's mares and bands as string lists in the settings, and copies them once into the
 * breeder's notes. openBreederNotes() reads the notes first and turns to the settings when no
 * notes were found and the moved mark is not set.
 */
#include "notes/settings_notes.h"

#include <QStringList>

#include "notes/breeder_notes.h"

namespace {
const QString kMares = QStringLiteral("plan/mares");
const QString kBands = QStringLiteral("plan/bands");
}  // namespace

std::vector<qint32> PlanSettings::mares() const {
    std::vector<qint32> ids;
    for (const QString& text : m_settings.value(kMares).toStringList()) {
        bool ok = false;
        const qint32 id = text.toInt(&ok);
        // Drops texts that are no 32-bit number, and IDs below 1: "12", "x", "0", "7" gives 12 and
        // 7. Order and repeats are kept.
        if (ok && id > 0) ids.push_back(id);
    }
    return ids;
}

void PlanSettings::setMares(const std::vector<qint32>& ids) {
    QStringList texts;
    for (const qint32 id : ids) texts << QString::number(id);
    m_settings.setValue(kMares, texts);
}

std::vector<Band> PlanSettings::ownBands() const {
    std::vector<Band> bands;
    for (const QString& spec : m_settings.value(kBands).toStringList()) {
        const BandParse parsed = parseBand(spec);
        if (parsed.error.isEmpty()) bands.push_back(parsed.band);
    }
    return bands;
}

void PlanSettings::setOwnBands(const std::vector<Band>& bands) {
    QStringList specs;
    for (const Band& band : bands) specs << bandSpec(band);
    m_settings.setValue(kBands, specs);
}

BreederNotes openBreederNotes(const QString& dataDir, QSettings& settings, QString* error) {
    const QString movedKey = QStringLiteral("plan/movedToNotes");
    BreederNotes notes = BreederNotes::read(BreederNotes::fileIn(dataDir));
    if (notes.found() || settings.value(movedKey).toBool()) return notes;
    const PlanSettings old(settings);
    const std::vector<qint32> mares = old.mares();
    const std::vector<Band> bands = old.ownBands();
    // Settings that hold nothing to move are left alone.
    if (mares.empty() && bands.empty()) return notes;
    // The bands are tried only when the mares gave no problem, so error holds the first failure.
    QString problem;
    if (!mares.empty()) problem = notes.setMyMares(mares);
    if (problem.isEmpty() && !bands.empty()) problem = notes.setBands(bands);
    if (error) *error = problem;
    // Returning before the mark is set lets a later call try the copy again if there is still no
    // notes file.
    if (!problem.isEmpty()) return notes;
    // The old keys stay, for an older version of the program.
    settings.setValue(movedKey, true);
    settings.sync();
    return notes;
}
