#pragma once

#include <QString>
#include <array>
#include <vector>

#include "ranking/ranking_table.h"

// The advances of the characters in a table's font, in 64ths of a pixel (so that the fractions
// of many characters add up), as the window measures them: each Latin-1 character's, and one for
// any other (the widest there is).
struct CharWidths {
    std::array<int, 256> latin1{};
    int beyond = 0;
};

// The width of text in a font of these advances, in whole pixels: the sum of its characters',
// rounded up (kerning only ever narrows a text in the faces this program uses, so the sum is
// never too small).
int textWidth(const QString& text, const CharWidths& widths);

// The widest cell of each of columns over rows, by textWidth of cellText; 0 for a column whose
// cells are all empty. Each distinct text is measured once, no text made for a row where what it
// is made of tells its width: a stud book's name by its index (and not measured at all when it
// has too few characters to be wider than the widest so far), the figures once per distinct
// profile, the IDs by their digits, a column the same in every row once, notes only where the
// marks may give one.
std::vector<int> widestCells(const RankingSource& source, const RankingRows& rows,
                             const std::vector<RankColumn>& columns, const CharWidths& widths);
// The same by making and measuring the text of every cell of every row, in one buffer: what
// widestCells gives, at the cost of every row.
std::vector<int> widestCellsOfEveryRow(const RankingSource& source, const RankingRows& rows,
                                       const std::vector<RankColumn>& columns,
                                       const CharWidths& widths);

// A heading of more than one word on two lines, split at the space nearest its middle (so the
// wider line is as narrow as it can be); a heading of one word as it is.
QString twoLineHeading(const QString& heading);

// What a column of a table needs, in pixels, padding included: least is what its heading needs
// (never given less), wanted what its heading and its widest cell need. A flexible column (a
// name) may be given less than wanted when the table has no room for it; the others always get
// what they want.
struct ColumnSpace {
    int least = 0;
    int wanted = 0;
    bool flexible = false;
    // A flexible column served before the others share (the candidate's name): it gets what it
    // wants as far as the others' least leave room.
    bool first = false;
};

// The widths of columns in a table available pixels wide. The fixed columns get what they want,
// then the first of the flexible ones; the other flexible ones share the rest: each gets what it
// wants where the rest allows, and when it does not, those that want less than an equal share get
// it whole and the others equal widths, never below their least. Room left over is shared equally
// by the flexible columns (the first ones taking a pixel more), so the table fills its width. When
// the fixed and the least of the flexible do not fit, those are the widths and the table scrolls.
std::vector<int> fitColumnWidths(const std::vector<ColumnSpace>& columns, int available);
