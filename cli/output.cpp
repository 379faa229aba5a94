/*
 * Turns rows, fields and pedigrees into the text that the modes print. Tables are measured in one
 * pass and written in a second, while CsvWriter builds one line in a buffer, quotes a field in
 * place after it was appended, and hands the line to the stream when it ends. The figures have one
 * fixed order, shared by figureHeadings and figureColumns, and pedigreeJson cuts the same list in
 * two, so a change of that order has to be made in all of them.
 */
#include "cli/output.h"

#include <QJsonArray>
#include <algorithm>

#include "dosage/duplicates.h"
#include "dosage/exact_figures.h"

// The row function must give the same cells on both calls, as the widths from the first pass pad
// the lines of the second. With the heading "ID" and the cells "7" and "123" the width is 3, and
// each cell is padded to 5. A row may have fewer cells than there are headings.
void writeAlignedTable(QTextStream& out, const QStringList& headings, qsizetype count,
                       const std::function<QStringList(qsizetype)>& row) {
    std::vector<qsizetype> widths;
    for (const QString& h : headings) widths.push_back(h.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QStringList cells = row(i);
        for (qsizetype c = 0; c < cells.size() && c < qsizetype(widths.size()); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], cells[c].size());
    }
    const auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size(); ++c)
            text += cells[c].leftJustified(widths[size_t(c)] + 2);
        while (text.endsWith(u' ')) text.chop(1);
        out << text << '\n';
    };
    line(headings);
    for (qsizetype i = 0; i < count; ++i) line(row(i));
}

QString tableCell(const QString& text) {
    QString cell = text;
    // CRLF has to go before the single characters: the loop below would turn its two characters
    // into two spaces.
    cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : cell)
        if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    return cell;
}

QString alignedTable(const QStringList& headings, const std::vector<QStringList>& rows) {
    QString text;
    QTextStream out(&text);
    writeAlignedTable(out, headings, qsizetype(rows.size()),
                      [&rows](qsizetype i) { return rows[size_t(i)]; });
    out.flush();
    return text;
}

void CsvWriter::field(const QString& text) {
    appendField([&text](QString& line) { line += text; });
}

// Returns the place after the comma, so that endField never quotes the comma with the field.
// m_first is needed because an empty first field leaves the line empty, and the second must still
// get its comma.
qsizetype CsvWriter::beginField() {
    if (!m_first) m_line += u',';
    m_first = false;
    return m_line.size();
}

void CsvWriter::endField(qsizetype start) {
    // Most fields need no quotes: one pass over the field, and csvField only for the others.
    const QChar* text = m_line.constData();
    for (qsizetype i = start; i < m_line.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The four characters that call for quotes all lie at or below the comma in code order, so
        // letters and digits are passed over after one comparison.
        if (c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r')) {
            // The field is copied out before the line is cut back to its start: A,B becomes "A,B"
            // with its quotes. The loop must end here, since the append may move the buffer that
            // text points into.
            const QString quoted = csvField(m_line.mid(start));
            m_line.truncate(start);
            m_line += quoted;
            return;
        }
    }
}

void CsvWriter::endLine() {
    m_line += QLatin1StringView("\r\n");
    m_out << m_line;
    // resize(0) keeps the allocated room for the next line, which clear() would give up.
    m_line.resize(0);
    m_first = true;
}

QStringList ancestorKeys() {
    return {QStringLiteral("sire"),         QStringLiteral("siresSire"),
            QStringLiteral("damSire"),      QStringLiteral("siresSiresSire"),
            QStringLiteral("siresDamSire"), QStringLiteral("damSiresSire"),
            QStringLiteral("damsDamSire")};
}

namespace {

// The keys of the ten figures in the order of the cells PT(35) to PT(44), then the additions.
QStringList figureKeys() {
    return {QStringLiteral("B"),      QStringLiteral("I"),  QStringLiteral("C"),
            QStringLiteral("S"),      QStringLiteral("P"),  QStringLiteral("total"),
            QStringLiteral("cd"),     QStringLiteral("di"), QStringLiteral("speed"),
            QStringLiteral("stamina")};
}

const QStringList kAdditions = {QStringLiteral("diExact"), QStringLiteral("cdExact"),
                                QStringLiteral("duplicates")};

}  // namespace

QStringList figureHeadings() { return figureKeys() + kAdditions; }

QStringList figureColumns(const PedigreeView& view) {
    return figureColumns(view.figures, exactFigures(profileOf(view.grid)), view.ancestors);
}

QStringList figureColumns(const DosageFigures& figures, const ExactFigures& exact,
                          const AncestorNames& ancestors) {
    QStringList columns;
    // The values are matched to figureHeadings() by position alone: the figures first, then exact
    // DI, exact CD and duplicates as in kAdditions.
    for (const QString& figure : figures) columns << figureText(figure);
    return columns << exactText(exact.di) << exactText(exact.cd)
                   << duplicatesText(duplicatedAncestors(ancestors));
}

QJsonObject pedigreeJson(const PedigreeView& view) {
    QJsonObject json;
    const QStringList keys = ancestorKeys();
    for (int k = 0; k < 7; ++k) json.insert(keys[k], view.ancestors[size_t(k)]);
    QJsonArray grid;
    for (int r = 0; r < 7; ++r) {
        QJsonArray row;
        // The grid is stored row after row, five cells each: row 2, column 3 (both from 0) is cell
        // 13.
        for (int c = 0; c < 5; ++c) row.append(view.grid[size_t(5 * r + c)]);
        grid.append(row);
    }
    json.insert(QStringLiteral("grid"), grid);
    const QStringList columns = figureColumns(view);
    QJsonArray profile;
    for (int c = 0; c < 5; ++c) profile.append(columns[c]);
    json.insert(QStringLiteral("profile"), profile);
    // The first five columns, B to P, went into the profile, so the keys and values from index 5
    // on pair up: "total" with columns[5], "cd" with columns[6].
    const QStringList keysAfterProfile = figureHeadings().mid(5);
    for (qsizetype i = 0; i < keysAfterProfile.size(); ++i)
        json.insert(keysAfterProfile[i], columns[5 + i]);
    return json;
}
