#include "dosage/chef_table.h"

#include <limits>

#include "shared/field_reader.h"
#include "shared/file_error.h"

namespace {

const char* const kCategories[5] = {"B", "I", "C", "S", "P"};

// A points field: an optional sign and decimal digits within the 16-bit range; the empty field
// is 0, as for every number field of the reader.
bool parsePoints(const QString& field, qint16* points) {
    if (field.isEmpty()) {
        *points = 0;
        return true;
    }
    qsizetype i = 0;
    const bool negative = field[0] == u'-';
    if (negative || field[0] == u'+') ++i;
    if (i == field.size()) return false;
    qint32 value = 0;
    for (; i < field.size(); ++i) {
        const QChar ch = field[i];
        if (ch < u'0' || ch > u'9') return false;
        value = value * 10 + (ch.unicode() - u'0');
        if (value > 32768) return false;  // stop before the digits can overflow
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return false;
    *points = static_cast<qint16>(value);
    return true;
}

}  // namespace

ChefTable readChefTable(const QString& path) {
    FieldReader reader(path);
    ChefTable table(kChefRows);
    for (int record = 1; record <= kChefRows; ++record) {
        ChefRow& row = table[static_cast<std::size_t>(record - 1)];
        // Each field is checked for the end of the file first, so that a short file is told as
        // such; a failure of the reader itself gets the record and field added.
        auto readField = [&](int field) {
            if (reader.atEnd()) {
                const QString problem =
                    field == 1
                        ? QStringLiteral("record %1: the file ends after %2 records; %3 are needed")
                              .arg(record)
                              .arg(record - 1)
                              .arg(kChefRows)
                        : QStringLiteral("record %1, field %2: the file ends inside the record; "
                                         "%3 records of six fields are needed")
                              .arg(record)
                              .arg(field)
                              .arg(kChefRows);
                throw FileError(path, 0, problem);
            }
            try {
                return reader.readText();
            } catch (const FileError& e) {
                throw FileError(
                    e.path(), e.line(),
                    QStringLiteral("record %1, field %2: %3").arg(record).arg(field).arg(e.problem()));
            }
        };
        row.name = readField(1);
        for (int c = 0; c < 5; ++c) {
            const int field = c + 2;
            const qint64 line = reader.line();
            const QString text = readField(field);
            if (!parsePoints(text, &row.points[static_cast<std::size_t>(c)]))
                throw FileError(path, line,
                                QStringLiteral("record %1, field %2 (points in %3): \"%4\" is not "
                                               "a whole number from -32768 to 32767")
                                    .arg(record)
                                    .arg(field)
                                    .arg(QLatin1String(kCategories[c]))
                                    .arg(text));
        }
    }
    return table;
}
