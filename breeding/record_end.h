#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Whether a breeding file ends where a whole record ends, told from its last bytes only. A game
// that writes its export in pieces leaves, between the pieces, a file that stops inside a record;
// such a file is not cut until it has kept still for longer (BreedingWatcher).
//
// The decision, from the record's shape (four lines of 4, 5, 5 and 5 comma-separated fields):
// - the file's last byte is an LF (a CRLF or an LF line end): a file that stops inside a line, or
//   between the CR and the LF of a CRLF, has not ended its last line;
// - the lines are read as the field reader reads them: a field that begins with a double quote
//   runs to its closing quote and may hold commas and line ends, a doubled quote inside it stands
//   for one; a line of blanks only is passed over;
// - the file does not stop inside a quoted field, and its last four lines that are not blank hold
//   4, 5, 5 and 5 fields: the first line of a record and its three others. A file cut after a
//   record's first, second or third line ends in 5, 5, 5, 4 or 5, 5, 4, 5 or 5, 4, 5, 5 fields.
// An empty file, a file of blank lines only and a file of fewer than four lines end no record.

// The decision over tail, the file's last bytes; wholeFile tells that tail is the whole file.
// When it is not, the line that tail begins inside is not read, as the bytes before it are
// missing; nullopt when the rest does not hold four lines (more of the file is needed).
std::optional<bool> tailEndsAtRecordEnd(QByteArrayView tail, bool wholeFile);

// The decision for the file at path, reading its last 64 KiB, and more only when its last four
// lines are longer (up to 4 MiB; a file whose last four lines are longer still is taken as one
// that does not end a record). False when path is no regular file or cannot be read. Never
// throws.
bool endsAtRecordEnd(const QString& path);
