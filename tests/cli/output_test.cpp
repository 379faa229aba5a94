/*
 * Writes the same rows through CsvWriter::field, CsvWriter::appendField and csvLine and expects
 * the same text from all three, so that quoting and separators do not depend on the way a row is
 * written.
 */
#include "cli/output.h"

#include <gtest/gtest.h>

#include <QTextStream>

namespace {

// The writer gives each line exactly as csvLine gives it, field by field or appended in place.
TEST(CsvWriter, WritesTheLinesCsvLineWrites) {
    const QStringList cases[] = {
        {"PLAIN", "X"},
        {"", "AFTER AN EMPTY FIRST FIELD", ""},
        {"RAIN, OR SHINE", "SAY \"WHEN\"", "TWO\nLINES", "CR\rONLY", "TAB\tSTAYS"},
        {"CAF\u00c9", ",", "\"", ""},
        {""},
    };
    for (const QStringList& fields : cases) {
        QString byField;
        QString appended;
        {
            // The streams end with this block, which flushes them before the strings are compared.
            QTextStream out(&byField);
            QTextStream inPlace(&appended);
            CsvWriter writer(out);
            CsvWriter appender(inPlace);
            // A second line shows that endLine starts afresh, with no separator before the next
            // first field.
            for (int line = 0; line < 2; ++line) {
                for (const QString& field : fields) {
                    writer.field(field);
                    appender.appendField([&](QString& text) { text += field; });
                }
                writer.endLine();
                appender.endLine();
            }
        }
        const QString expected = csvLine(fields) + csvLine(fields);
        EXPECT_EQ(byField, expected) << fields.join(u'|').toStdString();
        EXPECT_EQ(appended, expected) << fields.join(u'|').toStdString();
    }
}

}  // namespace
