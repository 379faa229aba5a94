/*
 * Pairs one mare with each stallion in turn: names from both records fill the line of ancestors,
 * the line gives a dosage grid, and both sets of figures are taken from that same grid.
 */
#include "plan/foal_rows.h"

std::vector<FoalRow> foalRows(const ChefTable& table, const std::vector<SireListRecord>& stallions,
                              const BreedingRecord& mare) {
    std::vector<FoalRow> rows;
    rows.reserve(stallions.size());
    for (const SireListRecord& s : stallions) {
        FoalRow row;
        row.name = s.name;
        row.line = {s.name,    s.sire,         mare.sire,   s.siresSire,
                    s.damSire, mare.siresSire, mare.damSire};
        const DosageGrid grid = dosageGrid(table, row.line);
        row.figures = dosageFigures(grid);
        row.exact = exactFigures(profileOf(grid));
        rows.push_back(std::move(row));
    }
    return rows;
}
