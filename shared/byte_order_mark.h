#pragma once

#include <QString>

#include "shared/file_error.h"

class FieldReader;

// A text editor on Windows may put a UTF-8 byte-order mark (EF BB BF) at the start of a file it
// saves. The chef-de-race table and the sire list pass over it, so that their first name can
// still match; the breeding file does not.

// Passes over a byte-order mark at the very start of the reader's file; returns whether there
// was one. Call before the first read.
bool skipByteOrderMark(FieldReader& reader);

// What a reader that skipped the mark says of it, in the form of the file's problems (no line),
// though it ends nothing.
FileError byteOrderMarkNote(const QString& path);
