#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

#include "dosage/exact_figures.h"
#include "dosage/pedigree_text.h"
#include "shared/csv.h"

// The output forms the modes share: CSV (RFC 4180), aligned text tables, and the JSON and CSV
// columns of a pedigree and its figures.

// A table for people: the headings, then one line per row, columns left-aligned to their widest
// text and two spaces apart; no trailing spaces.
QString alignedTable(const QStringList& headings, const std::vector<QStringList>& rows);
// The text as one cell of such a table: each line break (CRLF, LF or CR) and tab made one space,
// so that a row stays on its line.
QString tableCell(const QString& text);
// The same written to out for count rows made by row(i), which is called twice for each row (once
// for the widths, once to write it) so that no row is kept.
void writeAlignedTable(QTextStream& out, const QStringList& headings, qsizetype count,
                       const std::function<QStringList(qsizetype)>& row);

// Writes CSV lines to a stream, each field as csvField gives it and each line as csvLine gives
// it; a line goes to the stream as it ends.
class CsvWriter {
public:
    explicit CsvWriter(QTextStream& out) : m_out(out) {}
    void field(const QString& text);
    // A field that append(line) appends to the end of the line.
    template <class Append>
    void appendField(Append&& append) {
        const qsizetype start = beginField();
        append(m_line);
        endField(start);
    }
    // Ends the line with CRLF and writes it.
    void endLine();

private:
    // Where the next field begins, after its comma; quotes the field that begins at start where
    // it needs them.
    qsizetype beginField();
    void endField(qsizetype start);

    QTextStream& m_out;
    QString m_line;  // the line so far, its room kept from line to line
    bool m_first = true;
};

// The JSON keys and CSV headings of the seven ancestors in chart order: sire, siresSire,
// damSire, siresSiresSire, siresDamSire, damSiresSire, damsDamSire.
QStringList ancestorKeys();

// The CSV headings of the figures: B, I, C, S, P, total, cd, di, speed, stamina, then diExact,
// cdExact and duplicates.
QStringList figureHeadings();
// The values under figureHeadings(): each figure's text without its padding spaces, the exact DI
// and CD (four decimals, "inf", or empty), the duplicated ancestors ("2x3 NAME", or empty).
QStringList figureColumns(const PedigreeView& view);
// The same from a foal's figure texts, exact figures and ancestors, as a ranking row holds them
// (no grid needed).
QStringList figureColumns(const DosageFigures& figures, const ExactFigures& exact,
                          const AncestorNames& ancestors);

// The ancestors, grid, profile and figures of a view as JSON: the ancestor keys, "grid" (seven
// rows of five cell texts), "profile" (five texts), "total", "cd", "di", "speed", "stamina",
// "diExact", "cdExact", "duplicates"; every text without its padding spaces.
QJsonObject pedigreeJson(const PedigreeView& view);
