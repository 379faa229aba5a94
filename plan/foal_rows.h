#pragma once

#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/chef_table.h"
#include "dosage/dosage.h"
#include "dosage/exact_figures.h"
#include "mating/sire_list.h"

// A stallion of the sire list as a mate for one mare, with the foal's figures.
struct FoalRow {
    QString name;           // the stallion
    AncestorNames line;     // the foal's seven ancestors, chart order
    DosageFigures figures;  // as dosageFigures gives them (untrimmed texts)
    ExactFigures exact;
};

// Every stallion of the list with the mare, in list order, by the main window's functions.
std::vector<FoalRow> foalRows(const ChefTable& table, const std::vector<SireListRecord>& stallions,
                              const BreedingRecord& mare);
