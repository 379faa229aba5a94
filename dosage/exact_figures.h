#pragma once

#include <QString>
#include <array>
#include <optional>

#include "dosage/dosage.h"

// The profile B, I, C, S, P as whole numbers.
using Profile = std::array<qint64, 5>;

// CD and DI computed exactly from the whole-number profile, beside the window's texts (which cut
// the DI rather than round it):
//   DI = (2B + 2I + C) / (C + 2S + 2P), CD = (2B + I - S - 2P) / (B + I + C + S + P).
// No points at all gives neither; no stamina (C + 2S + 2P = 0) gives an infinite DI.
struct ExactFigures {
    std::optional<double> cd;
    std::optional<double> di;  // +infinity when there is no stamina
};

// The profile as the grid's columns add up (empty cells count 0).
Profile profileOf(const DosageGrid& grid);

ExactFigures exactFigures(const Profile& profile);

// The ten figure texts of every grid with this profile, as dosageFigures gives them: it reads the
// grid's column sums only, so the profile in the sire's row stands for any grid. The columns hold
// at most seven weighted 16-bit points each.
DosageFigures dosageFiguresOf(const Profile& profile);

// Four decimals, "inf" for an infinite value, the empty text for none: the form of the diExact
// and cdExact columns.
QString exactText(const std::optional<double>& value);
