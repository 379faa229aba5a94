/*
 * Turns a list of mares and a sire list into a breeding plan, one row per mare with either a
 * stallion and the foal's figures or the reason she has none. Notes can first be folded into the
 * request; the planner then books the pinned matings, filters the remaining matings by band,
 * duplicates and books, and hands what is left to assignMares as whole-number costs. Mares,
 * choices, kept foals and results are parallel vectors indexed by the mare's position, and
 * stallions go by their position in the sire list. The lookups at the end turn typed IDs into the
 * mare records a plan starts from.
 */
#include "plan/plan.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "breeding/record_reader.h"
#include "notes/breeder_notes.h"
#include "plan/assignment.h"
#include "ranking/daughters.h"
#include "shared/file_error.h"
#include "shared/number_text.h"

// Gives the first limit found below 0, or an empty string when the limits can be used. The planner
// itself does not check this: it subtracts pins from the limits and compares them with 0.
QString BookLimits::error() const {
    if (standard < 0) return QStringLiteral("the book limit %1 is below 0").arg(standard);
    for (auto it = byStallion.cbegin(); it != byStallion.cend(); ++it)
        if (it.value() < 0)
            return QStringLiteral("the book limit %1 of %2 is below 0")
                .arg(it.value())
                .arg(it.key());
    return QString();
}

// Checks the band, the target and then the books, giving only the first problem. NaN needs its own
// test because every comparison with it is false, so the range test would let it through.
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

// Converts a CD distance to whole billionths, since the flow works in integers: 0.25 becomes
// 250000000. The negated comparison also sends NaN to 0, and assignMares throws on a negative
// cost.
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
    int inBand = 0;     // matings inside the band with a CD
    int eligible = 0;   // of those, without a close duplicate when those are left out
    int takenPart = 0;  // of those, with a stallion who is not left out
    int bookOpen = 0;   // of those, with a stallion whose book is above 0
};

// Each counter is a subset of the one before, so the first that is 0 names the test that removed
// the mare's last mating, and the message quotes the count before it. With inBand 5, eligible 3,
// takenPart 2 and bookOpen 0, the answer is that 2 stallions have a book limit of 0. When none is
// 0, she lost her stallions to pins or to the flow.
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
    if (p.takenPart == 0)
        return p.eligible == 1 ? QStringLiteral("the one stallion whose mating fits is left out")
                               : QStringLiteral("the %1 stallions whose matings fit are left out")
                                     .arg(p.eligible);
    if (p.bookOpen == 0)
        return p.takenPart == 1
                   ? QStringLiteral("the one stallion whose mating fits has a book limit of 0")
                   : QStringLiteral("the %1 stallions whose matings fit have a book limit of 0")
                         .arg(p.takenPart);
    return p.bookOpen == 1
               ? QStringLiteral("the one stallion whose mating fits is booked by other mares")
               : QStringLiteral("the %1 stallions whose matings fit are booked by other mares")
                     .arg(p.bookOpen);
}

// Why a pin cannot hold, or empty. pinned: the mares already pinned to each stallion.
QString pinProblem(const QString& stallion, int index, const std::vector<int>& limits,
                   const std::vector<int>& pinned, const PlanRequest& request) {
    // Must come first: an index of -1 would otherwise be used as a subscript below.
    if (index < 0) return QStringLiteral("pin %1 not applied: not in the sire list").arg(stallion);
    if (request.marks.leftOutStallions.contains(stallion))
        return QStringLiteral("pin %1 not applied: the stallion is left out").arg(stallion);
    if (pinned[size_t(index)] >= limits[size_t(index)])
        return QStringLiteral("pin %1 not applied: his book of %2 is full with earlier pins")
            .arg(stallion)
            .arg(limits[size_t(index)]);
    return QString();
}

QString joined(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral("; ") + b;
}

// Sets the tie-breaks of the choices that may be kept (those no dearer than the keep-th
// cheapest): the fewer mates the daughter by the stallion has inside the band, the larger. The
// others are never kept, whatever their tie-breaks.
void breakTiesByDaughters(std::vector<Choice>& choices, size_t keep, DaughterCounter& daughters,
                          const std::vector<SireListRecord>& stallions, const DamSide& mare,
                          const DaughterRule& rule) {
    if (choices.empty() || keep == 0) return;
    // With no more choices than keep, all of them stay, so the bound is set where no cost exceeds
    // it and each choice gets its daughters counted.
    qint64 dearestKept = std::numeric_limits<qint64>::max();
    if (choices.size() > keep) {
        std::vector<qint64> costs;
        costs.reserve(choices.size());
        for (const Choice& c : choices) costs.push_back(c.cost);
        // Partitions a copy of the costs, leaving the choices in place. With costs 5, 1, 4, 4, 9
        // and keep 3 the bound is 4: both choices costing 4 are counted, although only one can
        // stay, because the tie-break decides between them.
        std::nth_element(costs.begin(), costs.begin() + std::ptrdiff_t(keep - 1), costs.end());
        dearestKept = costs[keep - 1];
    }
    // Subtracting from the number of stallions turns "more mates is better" into "smaller is
    // better": of 40 stallions, 12 mates give 28 and 30 mates give 10. The result must not fall
    // below 0, as assignMares throws on a negative tie-break.
    const qint64 most = qint64(stallions.size());
    for (Choice& c : choices) {
        if (c.cost > dearestKept) {
            c.tieBreak = most;
            continue;
        }
        c.tieBreak =
            most - daughters.daughterBy(stallions[size_t(c.stallion)], mare, rule).matesInBand;
    }
}

}  // namespace

Plan makePlan(const ChefTable& table, const std::vector<SireListRecord>& sireList,
              const std::vector<BreedingRecord>& mares, const PlanRequest& request) {
    SireListReading reading;
    reading.records = sireList;
    return makePlanWith(table, sireStallions(reading, nullptr), mares, request);
}

// Works in three passes: pins take their places, the flow shares out the rest, and the rows are
// built in the mares' order. The request's error() is not consulted here.
Plan makePlanWith(const ChefTable& table, const SireStallions& sires,
                  const std::vector<BreedingRecord>& mares, const PlanRequest& request) {
    // Beyond an end of the CD's range every mating costs the same amount more than at that end,
    // and each plan compared places as many mares, so the end gives the same choice in costs
    // that stay small.
    const double costTarget = std::clamp(request.targetCd, kLowestCd, kHighestCd);
    const PlanMarks& marks = request.marks;
    const std::shared_ptr<const std::vector<SireListRecord>>& list = sires.records;
    const std::vector<SireListRecord>& stallions = *list;
    std::vector<int> limits;
    limits.reserve(stallions.size());
    QHash<QString, int> indexOf;
    for (const SireListRecord& s : stallions) {
        // The size before the push is the position the stallion is about to take, so the index and
        // his limit stay in step. For a name listed twice the later position stands.
        indexOf.insert(s.name, int(limits.size()));
        limits.push_back(request.books.limitOf(s.name));
    }

    // Pins first, in the mares' order, each taking a place in the stallion's book.
    std::vector<int> pinnedTo(mares.size(), -1);
    std::vector<QString> pinNotes(mares.size());
    std::vector<int> pinned(stallions.size(), 0);
    if (!marks.pins.isEmpty()) {
        for (size_t m = 0; m < mares.size(); ++m) {
            const auto pin = marks.pins.constFind(mares[m].id);
            // A left-out mare's pin is passed over silently and uses no place in the book.
            if (pin == marks.pins.cend() || marks.leftOutMares.contains(mares[m].id)) continue;
            const int s = indexOf.value(*pin, -1);
            pinNotes[m] = pinProblem(*pin, s, limits, pinned, request);
            // A refused pin leaves only its note, and the mare goes on to the flow like an
            // unpinned one. With a book of 2 and three mares pinned to the stallion, the third in
            // the list is the one refused.
            if (!pinNotes[m].isEmpty()) continue;
            pinnedTo[m] = s;
            ++pinned[size_t(s)];
        }
    }
    // Kept apart from limits, which must stay whole to tell a book limit of 0 from a book filled
    // by pins. It cannot drop below 0 by the subtraction, since pinProblem refuses a pin once the
    // book is full.
    std::vector<int> open = limits;
    for (size_t s = 0; s < stallions.size(); ++s) {
        open[s] -= pinned[s];
        if (marks.leftOutStallions.contains(stallions[s].name)) open[s] = 0;
    }

    // Only the matings a mare may still be given are kept (see cheapestChoices), so memory stays
    // small however long the sire list.
    std::vector<std::unordered_map<int, RankingRow>> kept(mares.size());
    std::vector<std::vector<Choice>> choices(mares.size());
    std::vector<Prospects> prospects(mares.size());
    std::vector<bool> first(mares.size(), false);
    bool anyFirst = false;
    // The stallions' sides for the daughters, made once when the first mare needs them.
    std::optional<DaughterCounter> daughters;
    const DaughterRule daughterRule = daughterRuleOf(request.band, request.noCloseDuplicates);
    for (size_t m = 0; m < mares.size(); ++m) {
        if (marks.leftOutMares.contains(mares[m].id)) continue;
        RankingRows foals = rankStallions(table, stallions, mares[m]);
        // A pinned mating skips the band and duplicate tests. Her choices stay empty, so
        // assignMares returns -1 for her, which the row loop replaces with the pin.
        if (pinnedTo[m] >= 0) {
            kept[m].emplace(pinnedTo[m], std::move(foals[size_t(pinnedTo[m])]));
            continue;
        }
        first[m] = marks.mustBreed.contains(mares[m].id);
        anyFirst = anyFirst || first[m];
        // Relies on rankStallions giving one row per stallion in list order, as s indexes both.
        for (size_t s = 0; s < stallions.size(); ++s) {
            const RankingRow& foal = foals[s];
            if (std::isnan(foal.cd) || !request.band.contains(foal.exact())) continue;
            ++prospects[m].inBand;
            if (request.noCloseDuplicates && foal.hasDuplicateCloserThan3x3()) continue;
            ++prospects[m].eligible;
            if (!marks.leftOutStallions.isEmpty() &&
                marks.leftOutStallions.contains(stallions[s].name))
                continue;
            ++prospects[m].takenPart;
            if (limits[s] == 0) continue;
            ++prospects[m].bookOpen;
            // Tested after bookOpen is counted, so a stallion whose book the pins have filled is
            // reported as booked by other mares, not as having a limit of 0.
            if (open[s] == 0) continue;
            choices[m].push_back({static_cast<int>(s), costUnits(std::abs(foal.cd - costTarget))});
        }
        // Has to run before cheapestChoices, which uses the tie-breaks to decide which of the
        // equally dear choices stay.
        if (request.preferDaughters) {
            if (!daughters) daughters.emplace(table, stallions);
            breakTiesByDaughters(choices[m], mares.size(), *daughters, stallions,
                                 damSideOf(mares[m]), daughterRule);
        }
        choices[m] = cheapestChoices(std::move(choices[m]), mares.size());
        // Foals are moved out only now that the filtering is over. Each stallion appears at most
        // once among a mare's choices, so no row is moved twice.
        for (const Choice& c : choices[m])
            kept[m].emplace(c.stallion, std::move(foals[static_cast<size_t>(c.stallion)]));
    }

    // An empty vector tells assignMares that no mare comes first.
    std::vector<int> chosen = assignMares(choices, open, anyFirst ? first : std::vector<bool>());
    Plan plan;
    for (size_t m = 0; m < mares.size(); ++m) {
        PlanRow row;
        row.mareId = mares[m].id;
        row.mare = mares[m].name;
        row.note = joined(pinNotes[m], marks.notes.value(row.mareId));
        if (pinnedTo[m] >= 0) {
            chosen[m] = pinnedTo[m];
            row.pinned = true;
            row.note = joined(QStringLiteral("pinned"), row.note);
        }
        // Asked before the flow's answer, because a left-out mare also has -1 there and her empty
        // prospects would give a misleading reason.
        if (marks.leftOutMares.contains(row.mareId)) {
            row.reason = QStringLiteral("left out in the notes");
        } else if (chosen[m] < 0) {
            row.reason = reasonFor(prospects[m], request, stallions.size());
        } else {
            // The lookup finds its row because every choice handed to the flow, and every pin, had
            // its foal stored in kept.
            row.foal = std::move(kept[m].at(chosen[m]));
            row.source = std::make_shared<const SireListSource>(list, damSideOf(mares[m]));
            row.duplicates = duplicatedAncestors(row.line());
            // A pinned mating may have no CD: it costs nothing then.
            row.cost = std::isnan(row.foal.cd) ? 0 : std::abs(row.foal.cd - request.targetCd);
            plan.totalCost += row.cost;
        }
        plan.rows.push_back(std::move(row));
    }
    return plan;
}

// Adds to the request without clearing it: a book limit from the notes replaces one already set
// for the same stallion, and the standard limit is untouched. Notes on horses outside the given
// mares are not carried over.
void applyNotes(const BreederNotes& notes, const std::vector<BreedingRecord>& mares,
                PlanRequest& request) {
    PlanMarks& marks = request.marks;
    for (const BreedingRecord& mare : mares) {
        if (!notes.horses().contains(mare.id)) continue;
        const QString shown = notes.horse(mare.id).shownNote(mare.name);
        if (!shown.isEmpty()) marks.notes.insert(mare.id, shown);
        const HorseNote note = notes.heldFor(mare.id, mare.name);
        if (note.leftOut) marks.leftOutMares.insert(mare.id);
        if (note.mustBreed) marks.mustBreed.insert(mare.id);
        if (!note.pin.isEmpty()) marks.pins.insert(mare.id, note.pin);
    }
    for (auto it = notes.stallions().cbegin(); it != notes.stallions().cend(); ++it)
        if (it->leftOut) marks.leftOutStallions.insert(it.key());
    for (auto it = notes.books().cbegin(); it != notes.books().cend(); ++it)
        request.books.byStallion.insert(it.key(), it.value());
}

// Keeps the order of the IDs and carries on past a bad one, collecting a problem text for it. An
// ID is marked as seen before it is looked up, so a repeated one yields one mare or one problem.
// Exceptions other than FileError pass through to the caller.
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
        // Name and sex are filled in by one arg call, so a "%3" inside a name is not taken for a
        // placeholder.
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

// Adapts the stud book's optional result to the finder's form, a bool with the record filled in
// only when found.
MareLookup lookUpMares(const StudBook& book, const std::vector<qint32>& ids) {
    return lookUpMares(ids, [&book](qint32 id, BreedingRecord& record) {
        std::optional<BreedingRecord> found = book.lookUp(id);
        if (found) record = std::move(*found);
        return found.has_value();
    });
}

// Empty pieces are skipped, so "12,,7" gives 12 and 7, but one bad piece discards the whole list.
// An empty text also gives an empty list, so only the error text tells the two apart; it is not
// cleared on success and should be empty beforehand. Repeated IDs are kept here and dropped by
// lookUpMares.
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
