#pragma once

#include <QtGlobal>
#include <vector>

// A stallion a mare may go to and what the mating costs (whole units, smaller is better), and
// what breaks ties between equal costs (0 or more, smaller is better).
struct Choice {
    int stallion = 0;
    qint64 cost = 0;
    qint64 tieBreak = 0;
};

// Gives each mare at most one of her choices, no stallion more mares than his limit, so that
// first as many mares as possible get one and then the sum of their costs is the smallest. Solved
// as a minimum-cost flow (source -> mare -> stallion -> sink, with a dearer way round for a mare
// left without). Returns the chosen stallion per mare, -1 for none. choices[m] lists mare m's
// choices (each stallion at most once); limits[s] is stallion s's book, 0 or more; costs are 0
// or more. first[m] (when given, one per mare) marks the mares that come first: as many of them
// as possible get a stallion before any other mare is counted. Among assignments of the same
// count and sum of costs, the one with the smallest sum of tie-breaks wins: still one flow, each
// arc costing its cost scaled above every sum of tie-breaks, plus its tie-break. With very many
// mares the costs are compared in coarser steps, so that no sum in the flow overflows; the
// tie-breaks stay exact.
std::vector<int> assignMares(const std::vector<std::vector<Choice>>& choices,
                             const std::vector<int>& limits, const std::vector<bool>& first = {});

// The `keep` cheapest choices (equal costs by tie-break, then by stallion), in no order. Choices
// with an open book beyond as many as there are mares never change the best assignment: the other
// mares fill at most that many less one of them, so one of these stays open to her, no dearer than
// one left out.
std::vector<Choice> cheapestChoices(std::vector<Choice> choices, size_t keep);
