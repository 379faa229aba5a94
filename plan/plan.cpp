#include "plan/plan.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "breeding/record_reader.h"
#include "plan/assignment.h"
#include "shared/file_error.h"
#include "shared/number_text.h"

QString BookLimits::error() const {
    if (standard < 0) return QStringLiteral("the book limit %1 is below 0").arg(standard);
    for (auto it = byStallion.cbegin(); it != byStallion.cend(); ++it)
        if (it.value() < 0)
            return QStringLiteral("the book limit %1 of %2 is below 0")
                .arg(it.value())
                .arg(it.key());
    return QString();
}

QString PlanRequest::error() const {
    const QString band = bandError(this->band);
    if (!band.isEmpty()) return QStringLiteral("band %1").arg(band);
    if (std::isnan(targetCd)) return QStringLiteral("the target CD is not a number");
    if (targetCd < kLowestCd || targetCd > kHighestCd)
        return QStringLiteral("the target CD %1 is outside %2 to %3")
            .arg(targetCd)
            .arg(kLowestCd)
            .arg(kHighestCd);
    return books.error();
}

qint64 costUnits(double cost) {
    // Saturated, so that no sum of costs in the flow can overflow: no mating of a target inside
    // the CD's range costs more.
    constexpr double kMostCost = kHighestCd - kLowestCd;
    if (!(cost > 0)) return 0;
    return std::llround(std::min(cost, kMostCost) * 1e9);
}

namespace {

// What a mare could have had, for the reason she has none.
struct Prospects {
    int inBand = 0;    // matings inside the band with a CD
    int eligible = 0;  // of those, without a close duplicate when those are left out
    int bookOpen = 0;  // of those, with a stallion whose book is above 0
};

QString reasonFor(const Prospects& p, const PlanRequest& request, size_t stallions) {
    if (stallions == 0) return QStringLiteral("the sire list holds no stallions");
    if (p.inBand == 0)
        return QStringLiteral("no mating with a stallion of the sire list is inside the band (%1)")
            .arg(bandCaption(request.band));
    if (p.eligible == 0)
        return p.inBand == 1 ? QStringLiteral(
                                   "the one mating inside the band has a duplicate closer than 3x3")
                             : QStringLiteral(
                                   "each of the %1 matings inside the band has a duplicate closer "
                                   "than 3x3")
                                   .arg(p.inBand);
    if (p.bookOpen == 0)
        return p.eligible == 1
                   ? QStringLiteral("the one stallion whose mating fits has a book limit of 0")
                   : QStringLiteral("the %1 stallions whose matings fit have a book limit of 0")
                         .arg(p.eligible);
    return p.bookOpen == 1
               ? QStringLiteral("the one stallion whose mating fits is booked by other mares")
               : QStringLiteral("the %1 stallions whose matings fit are booked by other mares")
                     .arg(p.bookOpen);
}

}  // namespace

Plan makePlan(const ChefTable& table, const std::vector<SireListRecord>& sireList,
              const std::vector<BreedingRecord>& mares, const PlanRequest& request) {
    // Beyond an end of the CD's range every mating costs the same amount more than at that end,
    // and each plan compared places as many mares, so the end gives the same choice in costs
    // that stay small.
    const double costTarget = std::clamp(request.targetCd, kLowestCd, kHighestCd);
    const auto list =
        std::make_shared<const std::vector<SireListRecord>>(distinctStallions(sireList));
    const std::vector<SireListRecord>& stallions = *list;
    std::vector<int> limits;
    limits.reserve(stallions.size());
    for (const SireListRecord& s : stallions) limits.push_back(request.books.limitOf(s.name));

    // Only the matings a mare may still be given are kept (see cheapestChoices), so memory stays
    // small however long the sire list.
    std::vector<std::unordered_map<int, RankingRow>> kept(mares.size());
    std::vector<std::vector<Choice>> choices(mares.size());
    std::vector<Prospects> prospects(mares.size());
    for (size_t m = 0; m < mares.size(); ++m) {
        RankingRows foals = rankStallions(table, stallions, mares[m]);
        for (size_t s = 0; s < stallions.size(); ++s) {
            const RankingRow& foal = foals[s];
            if (std::isnan(foal.cd) || !request.band.contains(foal.exact())) continue;
            ++prospects[m].inBand;
            if (request.noCloseDuplicates && foal.hasDuplicateCloserThan3x3()) continue;
            ++prospects[m].eligible;
            if (limits[s] == 0) continue;
            ++prospects[m].bookOpen;
            choices[m].push_back({static_cast<int>(s), costUnits(std::abs(foal.cd - costTarget))});
        }
        choices[m] = cheapestChoices(std::move(choices[m]), mares.size());
        for (const Choice& c : choices[m])
            kept[m].emplace(c.stallion, std::move(foals[static_cast<size_t>(c.stallion)]));
    }

    const std::vector<int> chosen = assignMares(choices, limits);
    Plan plan;
    for (size_t m = 0; m < mares.size(); ++m) {
        PlanRow row;
        row.mareId = mares[m].id;
        row.mare = mares[m].name;
        if (chosen[m] < 0) {
            row.reason = reasonFor(prospects[m], request, stallions.size());
        } else {
            row.foal = std::move(kept[m].at(chosen[m]));
            row.source = std::make_shared<const SireListSource>(list, damSideOf(mares[m]));
            row.duplicates = duplicatedAncestors(row.line());
            row.cost = std::abs(row.foal.cd - request.targetCd);
            plan.totalCost += row.cost;
        }
        plan.rows.push_back(std::move(row));
    }
    return plan;
}

MareLookup lookUpMares(const std::vector<qint32>& ids, const HorseFinder& find) {
    MareLookup lookup;
    QSet<qint32> seen;
    for (const qint32 id : ids) {
        if (seen.contains(id)) continue;
        seen.insert(id);
        BreedingRecord record;
        try {
            if (!find(id, record)) {
                lookup.problems << QStringLiteral("ID %1: no horse has this ID").arg(id);
                continue;
            }
        } catch (const FileError& e) {
            lookup.problems << QStringLiteral("ID %1: %2").arg(id).arg(e.message());
            continue;
        }
        if (!isFemale(record.sex)) {
            // The sex as the record holds it: "mare" in lower case is no Mare either.
            lookup.problems << QStringLiteral("ID %1 (%2): sex \"%3\" is not Mare or Filly")
                                   .arg(id)
                                   .arg(record.name, record.sex);
            continue;
        }
        lookup.mares.push_back(std::move(record));
    }
    return lookup;
}

MareLookup lookUpMares(const StudBook& book, const std::vector<qint32>& ids) {
    return lookUpMares(ids, [&book](qint32 id, BreedingRecord& record) {
        std::optional<BreedingRecord> found = book.lookUp(id);
        if (found) record = std::move(*found);
        return found.has_value();
    });
}

std::vector<qint32> parseMareIds(const QString& text, QString* error) {
    std::vector<qint32> ids;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<qint32> id = wholeNumber(piece.trimmed());
        if (!id || *id < 1) {
            if (error) *error = QStringLiteral("\"%1\" is not a horse ID").arg(piece.trimmed());
            return {};
        }
        ids.push_back(*id);
    }
    return ids;
}
