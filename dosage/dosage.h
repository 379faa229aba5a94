#pragma once

#include <QString>
#include <array>

#include "dosage/chef_table.h"

// The names of the seven sire-line ancestors, Text3 to Text9 of the chart.
using AncestorNames = std::array<QString, 7>;
// The dosage grid, PT(0) to PT(34): row r (ancestor), column c (B, I, C, S, P) at 5 * r + c.
using DosageGrid = std::array<QString, 35>;
// PT(35) to PT(44): profile B, I, C, S, P, total, CD, DI, Speed, Stamina.
using DosageFigures = std::array<QString, 10>;

inline const QString kIdTooLarge = QStringLiteral("ID TOO LARGE");

// The text cut before its first "(" and stripped of trailing spaces; a text without "(" is
// returned unchanged.
QString searchName(const QString& chartText);

// The first row whose name equals name exactly, or -1.
int findChef(const ChefTable& table, const QString& name);

// The weight of each ancestor's points, in chart order: the sire's count four times, the next
// two generations' sire-line ancestors twice and once.
inline constexpr int kAncestorWeights[7] = {4, 2, 2, 1, 1, 1, 1};

// The weighted points (kAncestorWeights) of each ancestor found in the table; cells whose
// points are 0 or less stay empty.
DosageGrid dosageGrid(const ChefTable& table, const AncestorNames& chartTexts);

// The ten figure texts for a grid (empty cells read 0). CD and DI may be the six-character
// marker "   -- "; the window's cells keep five characters of them.
DosageFigures dosageFigures(const DosageGrid& grid);
