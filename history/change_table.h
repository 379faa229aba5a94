#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <optional>
#include <vector>

#include "dosage/band.h"
#include "dosage/exact_figures.h"
#include "history/export_changes.h"

// The table of one export's changes as the window "New in this export" shows it: one tab for
// each kind, the new foals with their figures. No widgets.

// The kinds of line a tab shows: those of ChangeType but a stop, by the same values.
enum class ChangeKind { New, Gone, Changed };
inline constexpr std::array<ChangeKind, 3> kChangeKinds{ChangeKind::New, ChangeKind::Gone,
                                                        ChangeKind::Changed};
static_assert(int(ChangeKind::New) == int(ChangeType::New) &&
              int(ChangeKind::Gone) == int(ChangeType::Gone) &&
              int(ChangeKind::Changed) == int(ChangeType::Changed));

// "New", "Gone", "Changed": the kind as the list's lines name it (changeTypeText), capitalised.
QString kindCaption(ChangeKind kind);

// A kept list split by kind. The lines stay as read, compactly (ChangeList); each kind is a list
// of indices into them, by ascending ID as the list holds them, so that a list of any length is
// ready at once. Figures are read as numbers only where a sort or the band asks for them.
struct ChangeTable {
    ChangeList changes;
    std::array<std::vector<int>, 3> rows;  // indexed by ChangeKind
    QStringList stops;  // for each "stopped" line: its text, the file and line that stopped it

    const std::vector<int>& of(ChangeKind kind) const {
        return rows[static_cast<std::size_t>(kind)];
    }
};

ChangeTable changeTableOf(ChangeList changes);
ChangeTable changeTableOf(const std::vector<ExportChange>& changes);

// A new foal's profile as its list line holds it; none for other lines and for figures that do
// not read.
std::optional<Profile> profileOfChange(const ChangeList& changes, qsizetype row);
std::optional<Profile> profileOfChange(const ExportChange& change);
// A new foal's exact CD and DI ("inf" an infinite DI); none where the line holds none.
ExactFigures exactOfChange(const ChangeList& changes, qsizetype row);
ExactFigures exactOfChange(const ExportChange& change);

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

// The text a cell of line row shows: the list's texts; Speed and Stamina as the main window makes
// them from the profile; "--" for a CD or DI the foal has not.
QString changeCellText(const ChangeList& changes, qsizetype row, ChangeColumn column);
QString changeCellText(const ExportChange& change, ChangeColumn column);

// Which rows a tab shows: the name, the sire or the dam-sire contains text (any case), and a
// new foal's exact figures lie in band (when one is given).
struct ChangeFilter {
    QString text;
    std::optional<Band> band;

    bool accepts(const ChangeList& changes, qsizetype row) const;
};

// The indices (into changes) of the rows that pass filter, in the order of column: numbers as
// numbers (exact CD and DI), names without regard to case, rows without a number after all
// others in both orders; equal keys keep the list's order, as does no column.
std::vector<int> arrangeChanges(const ChangeList& changes, const std::vector<int>& rows,
                                const ChangeFilter& filter, std::optional<ChangeColumn> column,
                                Qt::SortOrder order);

// The rows at indices under a heading line of columns, as CSV (CRLF) or as tab-separated text
// for the clipboard (LF).
QString changesCsv(const ChangeList& changes, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns);
QString changesTsv(const ChangeList& changes, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns);
