#include "shared/byte_order_mark.h"

#include <QFile>

#include "shared/field_reader.h"

bool skipByteOrderMark(FieldReader& reader) {
    // The reader has opened the file and found it a regular one; the first bytes are read apart
    // from it, so that a mark is never taken into the first field.
    QFile file(reader.path());
    if (!file.open(QIODevice::ReadOnly) || file.read(3) != QByteArrayLiteral("\xEF\xBB\xBF"))
        return false;
    reader.seek(3, 1);
    return true;
}

FileError byteOrderMarkNote(const QString& path) {
    return FileError(
        path, 0, QStringLiteral("a UTF-8 byte-order mark at the start of the file was skipped"));
}
