#pragma once

#include <QString>

#include "breeding/breeding_record.h"

// A mare's record with the names a plan reads: her sire, his sire and her dam-sire.
inline BreedingRecord mare(qint32 id, const QString& name, const QString& sire,
                           const QString& siresSire, const QString& damSire) {
    BreedingRecord r;
    r.id = id;
    r.name = name;
    r.sex = QStringLiteral("Mare");
    r.sire = sire;
    r.siresSire = siresSire;
    r.damSire = damSire;
    return r;
}
