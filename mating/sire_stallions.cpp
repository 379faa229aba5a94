/*
 * Turns one reading of the sire list into its distinct stallions, each paired with his index in
 * the stud book's names, and finds them by exact name.
 */
#include "mating/sire_stallions.h"

#include <QHash>

#include "breeding/stud_book.h"

SireStallions sireStallions(const SireListReading& reading, const StudBook* book) {
    SireStallions made;
    const auto records =
        std::make_shared<std::vector<SireListRecord>>(distinctStallions(reading.records));
    made.bookNames.reserve(records->size());
    // Filled in record order, so bookNames[i] belongs to (*records)[i].
    for (const SireListRecord& s : *records)
        made.bookNames.push_back(book ? book->names().find(s.name) : -1);
    made.records = records;
    made.problems = reading.problems;
    made.notes = reading.notes;
    return made;
}

qsizetype SireStallions::indexOf(const QString& name) const {
    for (size_t i = 0; i < records->size(); ++i)
        if ((*records)[i].name == name) return qsizetype(i);
    return -1;
}

// The pointer is into records and lasts only as long as that vector.
const SireListRecord* SireStallions::find(const QString& name) const {
    const qsizetype i = indexOf(name);
    return i < 0 ? nullptr : &(*records)[size_t(i)];
}
