/*
 * Works out the texts and plot points that go with a table of candidates. The functions keep no
 * state: the texts come from their arguments, and the points from the model's rows, its shown
 * order and, for daughters, the figures its source holds.
 */
#include "ranking/best_mates_view.h"

#include <QCoreApplication>
#include <cmath>

#include "ranking/daughters.h"
#include "ranking/ranking_model.h"

namespace {

// The context is the window's class name, so these free functions share its translations.
QString tr(const char* text) { return QCoreApplication::translate("BestMatesWindow", text); }

}  // namespace

QString candidatesHint(const QString& order) {
    return (order.isEmpty() ? QString() : order + QStringLiteral(". ")) +
           tr("Enter or a double-click opens a row; Ctrl+C copies the selected rows.");
}

QString candidatesCount(CandidateKind candidates, int shown, std::size_t total,
                        const QString& bandError) {
    const QString what = candidates == CandidateKind::Stallion ? tr("stallions") : tr("mares");
    QString text = tr("%1 of %2 %3").arg(shown).arg(total).arg(what);
    if (!bandError.isEmpty()) text += QStringLiteral(" (") + bandError + u')';
    return text;
}

std::vector<PlotPoint> candidatePoints(const RankingModel& model, bool daughters) {
    // The points in the order shown, the rows read in their own order (the shown order jumps
    // about hundreds of thousands of them); a row without figures leaves a hole, then dropped.
    const RankingRows& rows = model.rows();
    std::vector<PlotPoint> points(model.shown().size(), {-1, 0, 0});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row the filter hides has no place in the view and gives a negative number. If rows 2
        // and 0 are shown in that order, row 2 fills place 0 and row 0 fills place 1.
        const int viewRow = model.viewRowOf(int(i));
        if (viewRow < 0) continue;
        double cd = rows[i].cd, di = rows[i].di;
        if (daughters) {
            const DaughterFigures* daughter = model.source()->daughterOf(rows[i]);
            if (!daughter || daughter->best < 0) continue;
            cd = daughter->bestCd;
            di = daughter->bestDi;
        }
        // The point keeps the row's number in the model, not its place in the view.
        if (!std::isnan(cd) && !std::isnan(di)) points[std::size_t(viewRow)] = {int(i), cd, di};
    }
    std::erase_if(points, [](const PlotPoint& p) { return p.index < 0; });
    return points;
}
