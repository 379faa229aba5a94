/*
 * Works out, for the daughter a mare would have by a given stallion, how many stallions would give
 * that daughter a foal inside a band of figures, and which gives the best. A foal's points are the
 * sum of two shares, so the constructor computes each stallion's share once and groups stallions
 * with equal shares. count() builds the daughter's share, takes group totals from countOf(), which
 * remembers them by share for one rule, and, where close duplicates are barred, corrects them
 * through the name indices. countEach() goes stallion by stallion when that correction removes the
 * best one. Stallions are identified by their place in the constructor's list.
 */
#include "ranking/daughters.h"

#include <algorithm>
#include <cmath>

#include "ranking/ranking_table.h"

namespace {

// Two slots hold the same name (empty names never do).
bool same(int a, int b) { return a >= 0 && a == b; }

}  // namespace

QString daughterName(const QString& sire, const QString& mare) {
    // Both names go in with one arg call, so a name that itself contained "%2" would not be filled
    // in again.
    return QStringLiteral("Daughter of %1 and %2").arg(sire, mare);
}

// One generation further down, the stallion and his sire become her sire and sire's sire, and of
// the mare's side only her sire is still near enough to matter, as the daughter's dam-sire.
DamSide daughterSide(const SireListRecord& sire, const DamSide& mare) {
    return {sire.name, sire.sire, mare.sire};
}

BreedingRecord daughterRecord(const SireListRecord& sire, const BreedingRecord& mare) {
    BreedingRecord daughter;
    daughter.name = daughterName(sire.name, mare.name);
    daughter.sex = QStringLiteral("Filly");
    const DamSide side = daughterSide(sire, damSideOf(mare));
    daughter.sire = side.sire;
    daughter.siresSire = side.siresSire;
    daughter.damSire = side.damSire;
    return daughter;
}

// The reference CD is settled here once, so each foal is ranked by its distance from one plain
// number even when no target is given.
DaughterRule daughterRuleOf(const Band& band, bool noCloseDuplicates,
                            std::optional<double> targetCd) {
    return {band, noCloseDuplicates, bestFirstCd(band, targetCd)};
}

// The row's index is a place in the list the counter was built from, so it means something only
// beside that same list.
RankingRow DaughterFigures::bestRow() const {
    RankingRow row;
    row.index = best;
    row.points = bestPoints;
    row.cd = bestCd;
    row.di = bestDi;
    return row;
}

std::size_t DaughterCounter::PointsHash::operator()(const Points& p) const noexcept {
    std::size_t h = 0;
    for (qint64 v : p) h = h * 1000003u ^ static_cast<std::size_t>(static_cast<quint64>(v));
    return h;
}

DaughterCounter::DaughterCounter(const ChefTable& table,
                                 const std::vector<SireListRecord>& stallions)
    : m_calculator(table) {
    m_sides.reserve(stallions.size());
    m_names.reserve(stallions.size());
    m_sires.reserve(stallions.size());
    std::unordered_map<Points, qint32, PointsHash> groupOf;
    std::array<NameFacts, 7> chart;
    // The sire's side of a foal's chart: himself, his sire, his sire's sire and his dam-sire.
    // Slots 2, 5 and 6 are the daughter's, and count() adds their points.
    constexpr unsigned kSireSlots = 1u << 0 | 1u << 1 | 1u << 3 | 1u << 4;
    for (const SireListRecord& s : stallions) {
        const qint32 place = qint32(m_sides.size());
        chart[0] = m_calculator.facts(s.name);
        chart[1] = m_calculator.facts(s.sire);
        chart[3] = m_calculator.facts(s.siresSire);
        chart[4] = m_calculator.facts(s.damSire);
        SireShare share;
        const Profile points = m_calculator.sidePoints(chart, kSireSlots);
        for (std::size_t c = 0; c < 5; ++c) share.points[c] = points[c];
        share.key0 = chart[0].key;
        share.key1 = chart[1].key;
        share.key3 = chart[3].key;
        share.key4 = chart[4].key;
        // Closer than 3x3: two slots with one name, not both in the third generation (3 and 4).
        share.closeWithin = same(share.key0, share.key1) || same(share.key0, share.key3) ||
                            same(share.key0, share.key4) || same(share.key1, share.key3) ||
                            same(share.key1, share.key4);
        // Stallions with equal points give equal figures with any one daughter, so a whole group
        // can be judged by a single calculation.
        const auto [it, added] = groupOf.try_emplace(share.points, qint32(m_groups.size()));
        if (added) m_groups.push_back({share.points});
        ShareGroup& group = m_groups[std::size_t(it->second)];
        // Places only rise, so the first member met is the earliest. If places 4 and 9 share
        // points and 4 has a close duplicate of its own, first is 4, firstClean is 9, all is 2 and
        // clean is 1.
        if (group.all++ == 0) group.first = place;
        if (!share.closeWithin && group.clean++ == 0) group.firstClean = place;
        // Each stallion once under each key.
        for (const int key : {share.key0, share.key1})
            if (key >= 0 && (m_near[key].empty() || m_near[key].back() != place))
                m_near[key].push_back(place);
        // Kept apart from the nearer names because a third-generation name clashes only with her
        // sire; against her sire's sire or dam-sire it is 3x3, which is allowed.
        for (const int key : {share.key3, share.key4})
            if (key >= 0 && (m_far[key].empty() || m_far[key].back() != place))
                m_far[key].push_back(place);
        m_sides.push_back(share);
        m_names.push_back(chart[0]);
        m_sires.push_back(chart[1]);
    }
}

// The sire here need not be one of the constructor's stallions, since his names are looked up
// afresh; he is still judged against those stallions as mates.
DaughterFigures DaughterCounter::daughterBy(const SireListRecord& sire, const DamSide& mare,
                                            const DaughterRule& rule) {
    return count(m_calculator.facts(sire.name), m_calculator.facts(sire.sire),
                 m_calculator.facts(mare.sire), rule);
}

// Results follow the order of the stallions. Each stallion is also among the possible mates of his
// own daughter, unless close duplicates are barred: then his name, if he has one, clashes with
// hers in slot 2.
std::vector<DaughterFigures> DaughterCounter::daughters(const DamSide& mare,
                                                        const DaughterRule& rule) {
    const NameFacts damSire = m_calculator.facts(mare.sire);
    std::vector<DaughterFigures> found;
    found.reserve(m_sides.size());
    for (std::size_t s = 0; s < m_sides.size(); ++s)
        found.push_back(count(m_names[s], m_sires[s], damSire, rule));
    return found;
}

namespace {

// The window's best first inside the band: a CD before none, then nearest the reference.
BestFirstKey keyOf(const ExactFigures& exact, double referenceCd) {
    BestFirstKey key;
    key.noCd = !exact.cd.has_value();
    // Foals without a CD all get the same distance, which leaves the earlier place to decide
    // between them.
    key.distance = key.noCd ? 0 : std::abs(*exact.cd - referenceCd);
    return key;
}

// Whether a foal of key by stallion place beats the best so far (none when best is -1): the
// better key, or the earlier place on equal keys.
bool beats(const BestFirstKey& key, qint32 place, const BestFirstKey& bestKey, qint32 best) {
    // The place must be compared because groups are ordered by their first member, not their first
    // clean one: a group begun at place 0 may have its first clean stallion at 5, while the next
    // group's is at 1.
    if (best < 0) return true;
    if (key < bestKey) return true;
    if (bestKey < key) return false;
    return place < best;
}

}  // namespace

void DaughterCounter::setBest(DaughterFigures& figures, qint32 s, const Points& share) const {
    Profile profile;
    for (std::size_t c = 0; c < 5; ++c) profile[c] = m_sides[std::size_t(s)].points[c] + share[c];
    const ExactFigures exact = exactFigures(profile);
    figures.best = s;
    for (std::size_t c = 0; c < 5; ++c) figures.bestPoints[c] = qint32(profile[c]);
    figures.bestCd = exact.cd.value_or(DaughterFigures::kNone);
    figures.bestDi = exact.di.value_or(DaughterFigures::kNone);
}

const DaughterCounter::ShareCount& DaughterCounter::countOf(const Points& share,
                                                            const DaughterRule& rule) {
    // Counts hold for one rule only, so alternating between rules empties the cache each time.
    // Clearing also ends the life of references returned earlier; count() finishes with its own
    // before asking again.
    if (!(rule == m_rule)) {
        m_counts.clear();
        m_rule = rule;
    }
    const auto [it, added] = m_counts.try_emplace(share);
    ShareCount& count = it->second;
    // A share met before costs one lookup, which pays off because many daughters can share the
    // same points.
    if (!added) return count;
    BestFirstKey bestKey, bestCleanKey;
    Profile profile;
    for (const ShareGroup& group : m_groups) {
        for (std::size_t c = 0; c < 5; ++c) profile[c] = group.points[c] + share[c];
        const ExactFigures exact = exactFigures(profile);
        if (!rule.band.contains(exact)) continue;
        const BestFirstKey key = keyOf(exact, rule.referenceCd);
        count.all += group.all;
        if (beats(key, group.first, bestKey, count.best)) {
            bestKey = key;
            count.best = group.first;
        }
        if (group.clean == 0) continue;
        count.clean += group.clean;
        if (beats(key, group.firstClean, bestCleanKey, count.bestClean)) {
            bestCleanKey = key;
            count.bestClean = group.firstClean;
        }
    }
    return count;
}

// Gives the same answer as the grouped route, at the cost of visiting every stallion. Going in
// order of place and replacing the best only for a strictly better key keeps the earliest on ties,
// as beats() does.
DaughterFigures DaughterCounter::countEach(const Points& share, int d2, int d5, int d6,
                                           const DaughterRule& rule) const {
    DaughterFigures figures;
    BestFirstKey bestKey;
    Profile profile;
    for (std::size_t s = 0; s < m_sides.size(); ++s) {
        const SireShare& side = m_sides[s];
        if (rule.noCloseDuplicates) {
            // The generation-one and -two slots 0, 1 and 2 against every other; the rest of a
            // duplicate closer than 3x3 lies within one side.
            if (side.closeWithin || same(side.key0, d2) || same(side.key0, d5) ||
                same(side.key0, d6) || same(side.key1, d2) || same(side.key1, d5) ||
                same(side.key1, d6) || same(side.key3, d2) || same(side.key4, d2))
                continue;
        }
        for (std::size_t c = 0; c < 5; ++c) profile[c] = side.points[c] + share[c];
        const ExactFigures exact = exactFigures(profile);
        if (!rule.band.contains(exact)) continue;
        ++figures.matesInBand;
        const BestFirstKey key = keyOf(exact, rule.referenceCd);
        if (figures.best >= 0 && !(key < bestKey)) continue;
        bestKey = key;
        setBest(figures, qint32(s), share);
    }
    return figures;
}

DaughterFigures DaughterCounter::count(const NameFacts& sire, const NameFacts& siresSire,
                                       const NameFacts& damSire, const DaughterRule& rule) {
    // The daughter's share: the foal's dam-sire, dam-sire's sire and dam's dam-sire.
    Points share{};
    const std::array<qint32, 5>& p2 = m_calculator.points(sire);
    const std::array<qint32, 5>& p5 = m_calculator.points(siresSire);
    const std::array<qint32, 5>& p6 = m_calculator.points(damSire);
    for (std::size_t c = 0; c < 5; ++c)
        share[c] = qint64(p2[c]) * kAncestorWeights[2] + qint64(p5[c]) * kAncestorWeights[5] +
                   qint64(p6[c]) * kAncestorWeights[6];
    const int d2 = sire.key, d5 = siresSire.key, d6 = damSire.key;
    DaughterFigures figures;
    // These duplicates lie within her own side, so no mate can avoid them and the count stays
    // zero: for instance, a mare put to a stallion bearing her own sire's name. Equal d5 and d6
    // are both third generation and pass.
    if (rule.noCloseDuplicates && (same(d2, d5) || same(d2, d6))) return figures;

    const ShareCount& counted = countOf(share, rule);
    if (!rule.noCloseDuplicates) {
        figures.matesInBand = counted.all;
        if (counted.best >= 0) setBest(figures, counted.best, share);
        return figures;
    }
    // The stallions that share a name with her closer than 3x3 (their name or sire with any of
    // her three, their sire's sire or dam-sire with her sire), each once.
    std::vector<qint32> shared;
    const auto add = [&](const std::unordered_map<int, std::vector<qint32>>& index, int key) {
        if (key < 0) return;
        const auto it = index.find(key);
        if (it != index.end()) shared.insert(shared.end(), it->second.begin(), it->second.end());
    };
    add(m_near, d2);
    add(m_near, d5);
    add(m_near, d6);
    add(m_far, d2);
    // The lists overlap when a stallion clashes in more than one way, and taking him off twice
    // would spoil the count. The search for the best below also needs this order.
    std::sort(shared.begin(), shared.end());
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
    figures.matesInBand = counted.clean;
    Profile profile;
    for (const qint32 s : shared) {
        const SireShare& side = m_sides[std::size_t(s)];
        // The clean count never included him, so he must not be subtracted. With 40 clean mates
        // and three sharing her names, one with a close duplicate of his own, one in the band and
        // one outside it, 39 remain.
        if (side.closeWithin) continue;
        for (std::size_t c = 0; c < 5; ++c) profile[c] = side.points[c] + share[c];
        if (rule.band.contains(exactFigures(profile))) --figures.matesInBand;
    }
    // When the best of her share is one of those, her own best is found one by one.
    if (counted.bestClean >= 0 &&
        std::binary_search(shared.begin(), shared.end(), counted.bestClean))
        return countEach(share, d2, d5, d6, rule);
    // Still the best, since he beat every clean stallion in the band and the subtraction only took
    // others away.
    if (counted.bestClean >= 0) setBest(figures, counted.bestClean, share);
    return figures;
}
