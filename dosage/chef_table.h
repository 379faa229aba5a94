#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "shared/file_error.h"

// One row of the chef-de-race table: a name and its points in B, I, C, S, P.
struct ChefRow {
    QString name;
    std::array<qint16, 5> points{};
};

// The rows in file order, and whether the file began with a byte-order mark that was passed over
// (shared/byte_order_mark.h), for the windows and the command line to say so.
struct ChefTable : std::vector<ChefRow> {
    using std::vector<ChefRow>::vector;
    bool skippedByteOrderMark = false;
};

inline constexpr int kChefRows = 200;

// Reads exactly the first 200 records (a text and five 16-bit whole numbers each); anything
// after them is never looked at. A UTF-8 byte-order mark at the start is skipped. Throws FileError
// naming the record number and the problem when the file cannot be opened, holds fewer than 200
// records, or a points field is not a whole number in the 16-bit range. note, when given, gets the
// first record whose fields do not end where its line ends (six a line): read on as the grammar
// says, but the records after it may be shifted.
ChefTable readChefTable(const QString& path, std::optional<FileError>* note = nullptr);
