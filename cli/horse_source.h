#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/pedigree_text.h"
#include "ranking/ranking.h"
#include "shared/file_error.h"

// How the command line finds horses and reads what it is given, without a window.

// What a lookup shows for a record: its ID, name, " <age>yo <sex>", ancestors, grid and figures.
PedigreeView horseView(const ChefTable& table, const BreedingRecord& record);

// What the main window shows for the foal of a ranking row: its ancestors, grid and figures
// (a row keeps no grid: it is made here).
PedigreeView foalView(const ChefTable& table, const RankingRow& row);

// A horse ID given on the command line: a whole number from 1 up that fits 32 bits. Throws
// UsageError naming the text otherwise.
qint32 idArgument(const QString& text);

// A name as a name box leaves it: upper-cased, tabs and CRs as spaces, line feeds dropped,
// leading and trailing spaces removed. Throws UsageError naming the characters a name box
// refuses.
QString nameArgument(const QString& typed);
