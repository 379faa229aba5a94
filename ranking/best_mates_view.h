#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "ranking/plot_layout.h"
#include "ranking/ranking.h"

class RankingModel;

// What a window of candidates shows besides its table, computed from its model: the hint line,
// the count and the plot's points.

// The hint line: the order shown (RankingModel::orderText, empty for none), then the table's keys.
QString candidatesHint(const QString& order);

// "shown of total stallions" (or mares), with the band's problem in brackets when there is one.
QString candidatesCount(CandidateKind candidates, int shown, std::size_t total,
                        const QString& bandError);

// One point per row shown, in the order shown: the row's foal, or with daughters the best foal of
// its stallion's daughter. A row without figures (or without a counted daughter) has none.
std::vector<PlotPoint> candidatePoints(const RankingModel& model, bool daughters);
