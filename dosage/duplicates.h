#pragma once

#include <QString>
#include <vector>

#include "dosage/dosage.h"

// A name that appears more than once among the seven sire-line ancestors, compared by its search
// name (the text before "(" without trailing spaces), with the generation of each appearance
// counted from the foal: 1 the sire; 2 the sire's sire and the dam-sire; 3 the four names of the
// last column. Those on the sire's side (sire, sire's sire, sire's sire's sire, sire's dam-sire)
// come first, then those on the dam's side (dam-sire, dam-sire's sire, dam's dam-sire), each side
// from the closest generation out.
struct Duplicate {
    QString name;  // the search name
    std::vector<int> generations;
    // The sum of the two closest generations: 2x3 gives 5.
    int closeness() const;
};

// Every duplicated name, the closest first (ties in the order the names first appear, sire's side
// first). Empty names are never duplicates.
std::vector<Duplicate> duplicatedAncestors(const AncestorNames& names);

// "2x3 ZARIDOR; 3x3 KELVANE": the field's notation, the closest first; empty when none.
QString duplicatesText(const std::vector<Duplicate>& duplicates);

// True when some name appears twice at generations adding up to less than 6 (closer than 3x3).
bool hasDuplicateCloserThan3x3(const std::vector<Duplicate>& duplicates);
