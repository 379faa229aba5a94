#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "mating/sire_list.h"

class StudBook;

// The stallions the rankings rank (best mates, the daughters' columns, the plan and the command
// line's modes): the sire list with each name once, compared exactly as the list is completed,
// each as his first record gives him and in the order the names first appear. Beside each, his
// name as an index into the stud book's name table where the book holds that name. Made once per
// reading of the list and per book, then shared.
struct SireStallions {
    // The stallions; shared with the rankings' sources, which keep them.
    std::shared_ptr<const std::vector<SireListRecord>> records =
        std::make_shared<const std::vector<SireListRecord>>();
    // For each stallion, his name in the book's name table; -1 where the book holds no such
    // name, or when made without a book.
    std::vector<qint32> bookNames;
    // The reading's problem and notes, as readSireListKeeping gives them.
    std::vector<FileError> problems;
    std::vector<FileError> notes;

    qsizetype size() const { return qsizetype(records->size()); }
    bool empty() const { return records->empty(); }
    const SireListRecord& operator[](qsizetype i) const { return (*records)[size_t(i)]; }
    // The stallion whose name equals name exactly, or nullptr.
    const SireListRecord* find(const QString& name) const;
    // His place, or -1.
    qsizetype indexOf(const QString& name) const;
};

// The stallions of what could be read of a sire list; book may be null (no names looked up).
SireStallions sireStallions(const SireListReading& reading, const StudBook* book);
