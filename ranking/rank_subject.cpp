/*
 * Decides whether a typed ID names a horse that can be ranked for: the ID, the record and the sex
 * are checked in that order, and the first failure fills refusal and leaves subject empty.
 */
#include "ranking/rank_subject.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("BestMatesWindow", text); }

QString horseText(const BreedingRecord& horse) {
    // The three texts replace %2 to %4 in one call, so a percent sign inside a name is not taken
    // for another place marker.
    return QStringLiteral("%1 %2, %3yo %4").arg(horse.id).arg(horse.name, horse.age, horse.sex);
}

}  // namespace

RankSubject rankSubject(CandidateKind candidates, qint32 id,
                        const std::optional<BreedingRecord>& horse) {
    const bool stallions = candidates == CandidateKind::Stallion;
    if (id <= 0)
        return {{},
                stallions ? tr("Type a mare's ID and press Enter.")
                          : tr("Type a stallion's ID or a sire list name and press Enter.")};
    if (!horse) return {{}, tr("no horse with ID %1").arg(id)};
    if (stallions && !isFemale(horse->sex))
        return {{}, tr("horse %1 is a %2, not a mare or filly").arg(horse->id).arg(horse->sex)};
    if (!stallions && !isMale(horse->sex))
        return {{}, tr("horse %1 is a %2, not a horse or colt").arg(horse->id).arg(horse->sex)};
    return {(stallions ? tr("Mates for %1 (sire %2, dam-sire %3)")
                       : tr("Mares for %1 (sire %2, dam-sire %3)"))
                .arg(horseText(*horse), horse->sire, horse->damSire),
            {}};
}
