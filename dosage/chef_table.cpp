/*
 * Reads the table record by record into a vector that already holds all 200 rows. Within a record,
 * one local lambda fetches the six fields in order, a name and then five points, and parsePoints
 * turns each points text into a number. Trouble that makes the data unusable is thrown as a
 * FileError, so no half-filled table is returned; a record that is merely laid out oddly is
 * reported through the optional pointer, and reading goes on.
 */
#include "dosage/chef_table.h"

#include "shared/byte_order_mark.h"
#include "shared/field_reader.h"
#include "shared/file_error.h"

namespace {

// In the order of ChefRow::points; used only to name the column in an error message.
const char* const kCategories[5] = {"B", "I", "C", "S", "P"};

bool isBlank(QChar ch) { return ch == u' ' || ch == u'\t'; }

// A points field by the reader's number rules: blanks around it allowed, an optional sign,
// decimal digits; the empty field is 0. False when it is no whole number in the 16-bit range.
bool parsePoints(const QString& field, qint16* points) {
    qsizetype i = 0;
    qsizetype end = field.size();
    while (i < end && isBlank(field[i])) ++i;
    while (end > i && isBlank(field[end - 1])) --end;
    if (i == end) {
        *points = 0;
        return true;
    }
    const bool negative = field[i] == u'-';
    if (negative || field[i] == u'+') ++i;
    // A sign with no digit after it is refused, and so is "- 5", whose inner blank fails the digit
    // test below.
    if (i == end) return false;
    // The magnitude is gathered before the sign is applied and may reach 32768, so that "-32768"
    // passes; "32768" without the minus also gets through the loop and is refused by the test
    // after it.
    qint32 value = 0;
    for (; i < end; ++i) {
        const char16_t ch = field[i].unicode();
        if (ch < u'0' || ch > u'9') return false;
        value = value * 10 + (ch - u'0');
        if (value > 32768) return false;  // stops long before a 32-bit overflow
    }
    if (negative) value = -value;
    if (value > 32767) return false;
    *points = static_cast<qint16>(value);
    return true;
}

// Keeps a message short: a field of 60 characters shows its first 40, then "...".
QString quoted(const QString& field) {
    constexpr qsizetype kShown = 40;
    QString text = field.left(kShown);
    if (field.size() > kShown) text += QStringLiteral("...");
    return u'"' + text + u'"';
}

}  // namespace

ChefTable readChefTable(const QString& path, std::optional<FileError>* note) {
    FieldReader reader(path);
    ChefTable table(kChefRows);
    table.skippedByteOrderMark = skipByteOrderMark(reader);
    for (int record = 1; record <= kChefRows; ++record) {
        ChefRow& row = table[static_cast<std::size_t>(record - 1)];
        qint64 fieldLine = 0;
        qint64 recordLine = 0;
        bool shaped = true;
        // The end of the file is tested before every field, so that a short file is told as
        // such; a failure of the reader itself gets the record and field added.
        auto readField = [&](int field) {
            if (reader.atEnd()) {
                const QString problem =
                    field == 1
                        ? QStringLiteral("record %1: the file ends after %2 records; %3 are needed")
                              .arg(record)
                              .arg(record - 1)
                              .arg(kChefRows)
                        : QStringLiteral(
                              "record %1, field %2: the file ends inside the record "
                              "(a name and five points are needed)")
                              .arg(record)
                              .arg(field);
                // Thrown outside the try below, so the record and field are not added to the
                // message a second time.
                throw FileError(path, 0, problem);
            }
            fieldLine = reader.line();  // atEnd() has passed over the separators
            if (field == 1) recordLine = fieldLine;
            try {
                QString text = reader.readText();
                // Only the sixth field should end a line. With five fields on a line, field 5 does
                // so too early, and the record stays marked whatever its last field does.
                shaped = shaped && reader.endedLine() == (field == 6);
                return text;
            } catch (const FileError& e) {
                throw FileError(e.path(), e.line(),
                                QStringLiteral("record %1, field %2: %3")
                                    .arg(record)
                                    .arg(field)
                                    .arg(e.problem()));
            }
        };
        row.name = readField(1);
        for (int c = 0; c < 5; ++c) {
            const int field = c + 2;
            const QString text = readField(field);
            if (!parsePoints(text, &row.points[static_cast<std::size_t>(c)]))
                throw FileError(path, fieldLine,
                                QStringLiteral("record %1, field %2 (points in %3): %4 is not a "
                                               "whole number from -32768 to 32767")
                                    .arg(record)
                                    .arg(field)
                                    .arg(QLatin1String(kCategories[c]), quoted(text)));
        }
        // A note that is already set is kept, because one shifted record usually makes the ones
        // after it look wrong too.
        if (!shaped && note && !*note)
            *note = FileError(path, recordLine,
                              QStringLiteral("record %1: its fields do not end where its line ends "
                                             "(six fields a line are expected), so the records "
                                             "after it may be read shifted")
                                  .arg(record));
    }
    return table;
}
