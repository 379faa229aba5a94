#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <optional>
#include <vector>

#include "breeding/export_changes.h"
#include "dosage/band.h"
#include "dosage/exact_figures.h"

// The table of one export's changes as the window "New in this export" shows it: one tab for
// each kind, the new foals with their figures. No widgets.

enum class ChangeKind { New, Gone, Changed };
inline constexpr std::array<ChangeKind, 3> kChangeKinds{ChangeKind::New, ChangeKind::Gone,
                                                        ChangeKind::Changed};

// "New", "Gone", "Changed".
QString kindCaption(ChangeKind kind);

// One line of a list with its figures as numbers, for sorting and the band.
struct ChangeRow {
    ExportChange change;
    bool hasFigures = false;  // a new foal whose list line holds its profile
    Profile profile{};
    ExactFigures exact;
};

ChangeRow changeRowOf(ExportChange change);

// A kept list split by kind, each kind by ascending ID as the list holds it.
struct ChangeTable {
    std::array<std::vector<ChangeRow>, 3> rows;  // indexed by ChangeKind
    QStringList stops;  // for each "stopped" line: its text, the file and line that stopped it

    const std::vector<ChangeRow>& of(ChangeKind kind) const {
        return rows[static_cast<std::size_t>(kind)];
    }
};

ChangeTable changeTableOf(std::vector<ExportChange> changes);

enum class ChangeColumn {
    Id,
    Name,
    Age,
    Sex,
    Sire,
    DamSire,
    B,
    I,
    C,
    S,
    P,
    Total,
    CD,
    DI,
    Speed,
    Stamina,
    Was,
};

// ID, Name, Age, Sex, Sire, Dam-Sire; then for new foals the ten figures, for changed horses
// what they were.
std::vector<ChangeColumn> changeColumns(ChangeKind kind);
QString changeColumnHeading(ChangeColumn column);
bool isNumericChangeColumn(ChangeColumn column);

// The text a cell shows: the list's texts; Speed and Stamina as the main window makes them from
// the profile; "--" for a CD or DI the foal has not.
QString changeCellText(const ChangeRow& row, ChangeColumn column);

// Which rows a tab shows: the name, the sire or the dam-sire contains text (any case), and a
// new foal's exact figures lie in band (when one is given).
struct ChangeFilter {
    QString text;
    std::optional<Band> band;

    bool accepts(const ChangeRow& row) const;
};

// The indices of the rows that pass filter, in the order of column: numbers as numbers (exact
// CD and DI), names without regard to case, rows without a number after all others in both
// orders; equal keys keep the list's order. A column below 0 keeps the list's order.
std::vector<int> arrangeChanges(const std::vector<ChangeRow>& rows, const ChangeFilter& filter,
                                std::optional<ChangeColumn> column, Qt::SortOrder order);

// The rows at indices under a heading line of columns, as CSV (CRLF) or as tab-separated text
// for the clipboard (LF).
QString changesCsv(const std::vector<ChangeRow>& rows, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns);
QString changesTsv(const std::vector<ChangeRow>& rows, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns);
