/*
 * Computes the dosage figures and duplicated ancestors of every foal in a ranking, and makes the
 * texts of its rows on demand. FoalCalculator turns ancestor names into a chef row and a key, adds
 * up weighted points and packs the duplicates; StallionFoals does the same with the stallion's
 * share added beforehand. The rank functions fill rows that hold numbers and an index, then attach
 * a RankingSource over the same list or book. A row therefore has meaning only with its own
 * source, which resolves the index back to names. The sources keep caches that change inside const
 * methods.
 */
#include "ranking/ranking.h"

#include <algorithm>

#include "mating/sire_stallions.h"
#include "ranking/daughters.h"

namespace {

// The chart slots in the order of the duplicates' notation (the sire's side, then the dam's side,
// each from the closest generation out) and the generation of each; see dosage/duplicates.
constexpr int kSlotInOrder[7] = {0, 1, 3, 4, 2, 5, 6};
// Indexed by place in the notation, not by chart slot: place 4 is slot 2, the dam's sire, in
// generation 2.
constexpr int kGenerationInOrder[7] = {1, 2, 3, 3, 2, 3, 3};

}  // namespace

// The nullptr for slots 2, 5 and 6 is what sends the appendAncestor methods on to the dam's side.
const QString* sireSideName(const SireListRecord& stallion, int k) {
    switch (k) {
        case 0:
            return &stallion.name;
        case 1:
            return &stallion.sire;
        case 3:
            return &stallion.siresSire;
        case 4:
            return &stallion.damSire;
        default:
            return nullptr;
    }
}

// Maps 2, 5 and 6 to 0, 1 and 2. Other slots give no valid place (slot 0 gives -4), so callers
// rule out the stallion's slots first.
int damSidePlace(int k) { return k == 2 ? 0 : k - 4; }

// Reverses the NaN coding of setProfile: NaN becomes an empty optional, while an infinite DI
// passes through as a value.
ExactFigures RankingRow::exact() const {
    ExactFigures e;
    if (!std::isnan(cd)) e.cd = cd;
    if (!std::isnan(di)) e.di = di;
    return e;
}

// The exact figures are taken from the profile as given, the figure texts later from the stored
// 32-bit points; the two agree as long as each sum fits in a qint32.
void RankingRow::setProfile(const Profile& profile) {
    for (std::size_t c = 0; c < 5; ++c) points[c] = static_cast<qint32>(profile[c]);
    const ExactFigures e = exactFigures(profile);
    cd = e.cd.value_or(kNone);
    di = e.di.value_or(kNone);
}

DamSide damSideOf(const BreedingRecord& mare) { return {mare.sire, mare.siresSire, mare.damSire}; }

// The record's field order puts the dam-sire before the sire's sire, the reverse of chart slots 3
// and 4.
SireListRecord sireSideOf(const BreedingRecord& stallion) {
    return {stallion.name, stallion.sire, stallion.damSire, stallion.siresSire};
}

AncestorNames foalLine(const SireListRecord& stallion, const DamSide& dam) {
    return {stallion.name,    stallion.sire, dam.sire,   stallion.siresSire,
            stallion.damSire, dam.siresSire, dam.damSire};
}

// ---- RankingSource

RankingSource::~RankingSource() = default;

QString RankingSource::name(const RankingRow& row) const {
    QString text;
    appendName(text, row);
    return text;
}

QString RankingSource::age(const RankingRow& row) const {
    QString text;
    appendAge(text, row);
    return text;
}

QString RankingSource::sex(const RankingRow& row) const {
    QString text;
    appendSex(text, row);
    return text;
}

QString RankingSource::ancestor(const RankingRow& row, int k) const {
    QString text;
    appendAncestor(text, row, k);
    return text;
}

AncestorNames RankingSource::line(const RankingRow& row) const {
    AncestorNames names;
    for (int k = 0; k < 7; ++k) names[std::size_t(k)] = ancestor(row, k);
    return names;
}

void RankingSource::appendNote(QString& text, const RankingRow& row) const {
    if (m_marks && m_marks->note) text += m_marks->note(row.id, name(row));
}

bool RankingSource::leftOut(const RankingRow& row) const {
    return m_marks && m_marks->leftOut && m_marks->leftOut(row.id, name(row));
}

// Gives the same answers as leftOut row by row, but asks for the ID list once. With IDs 3 and 8
// listed, mare 5 stays false without her name being made, and mare 8 is still decided by leftOut.
// Rows with ID 0 are not in any ID list, so they are always asked.
std::vector<bool> RankingSource::leftOutRows(const RankingRows& rows) const {
    std::vector<bool> left(rows.size());
    if (!m_marks || !m_marks->leftOut) return left;
    std::optional<std::vector<qint32>> ids;
    if (m_marks->leftOutIds) ids = m_marks->leftOutIds();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RankingRow& row = rows[i];
        // The binary search is why the marks must give their IDs in ascending order.
        if (row.id > 0 && ids && !std::binary_search(ids->begin(), ids->end(), row.id)) continue;
        left[i] = m_marks->leftOut(row.id, name(row));
    }
    return left;
}

// Filters by ID alone and makes no name, so a row listed here may still turn out to have an empty
// note. Without noteIds every row is listed.
std::vector<std::size_t> RankingSource::notedRows(const RankingRows& rows) const {
    std::vector<std::size_t> noted;
    if (!m_marks || !m_marks->note) return noted;
    std::optional<std::vector<qint32>> ids;
    if (m_marks->noteIds) ids = m_marks->noteIds();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qint32 id = rows[i].id;
        if (id > 0 && ids && !std::binary_search(ids->begin(), ids->end(), id)) continue;
        noted.push_back(i);
    }
    return noted;
}

// Makes the texts of a row one by one and stops at the first that matches; the candidate's name is
// tried before the ancestors.
std::vector<bool> RankingSource::containing(const RankingRows& rows, const QString& text) const {
    std::vector<bool> found(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        bool in = name(rows[i]).contains(text, Qt::CaseInsensitive);
        for (int k = 0; k < 7 && !in; ++k)
            in = ancestor(rows[i], k).contains(text, Qt::CaseInsensitive);
        found[i] = in;
    }
    return found;
}

std::size_t RankingSource::PointsHash::operator()(const std::array<qint32, 5>& p) const noexcept {
    std::size_t h = 0;
    // Going through quint32 keeps a negative value from being sign-extended over the upper bits of
    // a 64-bit hash.
    for (qint32 v : p) h = h * 1000003u ^ static_cast<std::size_t>(static_cast<quint32>(v));
    return h;
}

// Looks up the texts by profile, not by row, so rows with equal points share one entry. The
// returned reference stays valid while the source lives, because entries are only added and an
// unordered_map does not move its elements when it rehashes.
const RankingSource::Texts& RankingSource::textsOf(const RankingRow& row) const {
    // The cells of one row ask one after another: the last profile is compared before hashing.
    if (m_last && *m_lastPoints == row.points) return *m_last;
    auto it = m_texts.find(row.points);
    if (it == m_texts.end()) {
        Texts texts;
        texts.figures = dosageFiguresOf(row.profile());
        for (std::size_t i = 0; i < texts.figures.size(); ++i)
            texts.trimmed[i] = texts.figures[i].trimmed();
        const ExactFigures exact = exactFigures(row.profile());
        texts.diExact = exactText(exact.di);
        texts.cdExact = exactText(exact.cd);
        it = m_texts.emplace(row.points, std::move(texts)).first;
    }
    // Both pointers are set together: m_last may only be used for the profile m_lastPoints points
    // to.
    m_lastPoints = &it->first;
    m_last = &it->second;
    return it->second;
}

// Unpacks what setDuplicates packed. If slots 3 and 2 carry group 1, slot 3 comes first in the
// notation, so the name is taken from it and the generations are 3, 2.
std::vector<Duplicate> RankingSource::duplicatesOf(const RankingRow& row) const {
    std::vector<Duplicate> found;
    if (row.duplicates == 0) return found;
    for (int g = 1; g <= 3; ++g) {
        Duplicate d;
        for (int p = 0; p < 7; ++p) {
            const int slot = kSlotInOrder[p];
            if (row.duplicateGroup(slot) != g) continue;
            if (d.generations.empty()) d.name = searchName(ancestor(row, slot));
            d.generations.push_back(kGenerationInOrder[p]);
        }
        // Groups are numbered from 1 without gaps, so the first empty group ends the search.
        if (d.generations.empty()) break;
        found.push_back(std::move(d));
    }
    return found;
}

void RankingSource::setDaughters(std::shared_ptr<const std::vector<DaughterFigures>> daughters,
                                 std::shared_ptr<const std::vector<SireListRecord>> mates) {
    m_daughters = std::move(daughters);
    m_daughterMates = std::move(mates);
}

// Looks up by the candidate's index in the source, not by the row's position, so sorting or
// filtering the rows does not disturb the match.
const DaughterFigures* RankingSource::daughterOf(const RankingRow& row) const {
    if (!m_daughters || row.index < 0 || std::size_t(row.index) >= m_daughters->size())
        return nullptr;
    return &(*m_daughters)[std::size_t(row.index)];
}

QString RankingSource::daughterMate(qint32 place) const {
    if (!m_daughterMates || place < 0 || std::size_t(place) >= m_daughterMates->size())
        return QString();
    return (*m_daughterMates)[std::size_t(place)].name;
}

// ---- SireListSource

SireListSource::SireListSource(std::shared_ptr<const std::vector<SireListRecord>> stallions,
                               DamSide dam)
    : m_stallions(std::move(stallions)), m_dam(std::move(dam)) {}

// The index is not checked: the row must come from a ranking over this same list.
const SireListRecord& SireListSource::stallion(const RankingRow& row) const {
    return (*m_stallions)[std::size_t(row.index)];
}

void SireListSource::appendName(QString& text, const RankingRow& row) const {
    text += stallion(row).name;
}
void SireListSource::appendAge(QString&, const RankingRow&) const {}
void SireListSource::appendSex(QString&, const RankingRow&) const {}

void SireListSource::appendAncestor(QString& text, const RankingRow& row, int k) const {
    if (const QString* name = sireSideName(stallion(row), k)) {
        text += *name;
        return;
    }
    const QString* dam[3] = {&m_dam.sire, &m_dam.siresSire, &m_dam.damSire};
    text += *dam[damSidePlace(k)];
}

// ---- StudBookSource

StudBookSource::StudBookSource(std::shared_ptr<const StudBook> book, SireListRecord stallion)
    : m_book(std::move(book)), m_stallion(std::move(stallion)) {}

namespace {

// A name of the book appended as its Latin-1 bytes, with no text of its own made.
void appendText(QString& text, const StudBook& book, qint32 name) {
    text += QLatin1StringView(book.names().bytes(name));
}

}  // namespace

void StudBookSource::appendName(QString& text, const RankingRow& row) const {
    appendText(text, *m_book, m_book->name(row.index));
}
void StudBookSource::appendAge(QString& text, const RankingRow& row) const {
    appendText(text, *m_book, m_book->age(row.index));
}
void StudBookSource::appendSex(QString& text, const RankingRow& row) const {
    appendText(text, *m_book, m_book->sex(row.index));
}

void StudBookSource::appendAncestor(QString& text, const RankingRow& row, int k) const {
    if (const QString* name = sireSideName(m_stallion, k)) {
        text += *name;
        return;
    }
    appendText(text, *m_book, ancestorName(row, k));
}

// Gives the result of the base method with far fewer searches: the stallion's four names are
// tested once, and the names of the book are remembered by index in named, so a sire shared by
// many mares is searched for one of them only.
std::vector<bool> StudBookSource::containing(const RankingRows& rows, const QString& text) const {
    std::vector<bool> found(rows.size());
    bool side = false;
    for (const QString& name :
         {m_stallion.name, m_stallion.sire, m_stallion.siresSire, m_stallion.damSire})
        side = side || name.contains(text, Qt::CaseInsensitive);
    // The stallion's side is part of every foal's line, so one match there matches all rows.
    if (side) {
        found.assign(rows.size(), true);
        return found;
    }
    // -1 until the name is searched.
    std::vector<qint8> named(std::size_t(m_book->names().size()), -1);
    const auto contains = [&](qint32 name) {
        qint8& in = named[std::size_t(name)];
        if (in < 0) in = m_book->text(name).contains(text, Qt::CaseInsensitive) ? 1 : 0;
        return in == 1;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qsizetype r = rows[i].index;
        const std::array<qint32, 7>& line = m_book->line(r);
        // Only the first three names of her line are ancestors in the foal's chart; the rest of
        // her line must not produce a match.
        found[i] = contains(m_book->name(r)) || contains(line[0]) || contains(line[1]) ||
                   contains(line[2]);
    }
    return found;
}

// ---- the computations

LineFigures computeFigures(const ChefTable& table, const AncestorNames& line) {
    // One grid feeds both the texts and the profile, and the exact figures follow from that
    // profile.
    const DosageGrid grid = dosageGrid(table, line);
    LineFigures f;
    f.figures = dosageFigures(grid);
    f.profile = profileOf(grid);
    f.exact = exactFigures(f.profile);
    return f;
}

// m_points is one row longer than the table: row 0 stays all zero, so a name with chefRow -1 reads
// zeros without a test, and chefRow 4 reads m_points[5].
FoalCalculator::FoalCalculator(const ChefTable& table, const NameTable* names)
    : m_table(table), m_points(table.size() + 1), m_names(names) {
    // A cell whose points are 0 or less stays empty in the grid, so it adds nothing.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t c = 0; c < 5; ++c)
            m_points[i + 1][c] = std::max<qint32>(0, table[i].points[c]);
    // Inserting from the last row down leaves each name with its first row, as findChef finds.
    for (auto i = static_cast<qsizetype>(table.size()) - 1; i >= 0; --i)
        m_firstRow.insert(table[static_cast<std::size_t>(i)].name, static_cast<int>(i));
}

// Both lookups, by text and by name index, end here, so their keys come from one numbering and can
// be compared. Keys count up from 0 in the order the search names are first met; an empty one
// keeps -1.
NameFacts FoalCalculator::factsOfSearchName(const QString& searchText) {
    NameFacts facts;
    facts.chefRow = m_firstRow.value(searchText, -1);
    if (!searchText.isEmpty()) {
        auto it = m_keyOfSearchName.constFind(searchText);
        if (it == m_keyOfSearchName.constEnd())
            it = m_keyOfSearchName.insert(searchText, int(m_keyOfSearchName.size()));
        facts.key = *it;
    }
    return facts;
}

// Caches by the text as written, which saves searchName for repeats. Two spellings with the same
// search name get two entries here but the same key.
NameFacts FoalCalculator::facts(const QString& chartText) {
    auto it = m_factsOfText.constFind(chartText);
    if (it == m_factsOfText.constEnd())
        it = m_factsOfText.insert(chartText, factsOfSearchName(searchName(chartText)));
    return *it;
}

// Reached when the inline facts finds no entry yet. The first call sizes the cache, so the
// calculator must have been given a NameTable and the index must lie inside it. -2 means not
// looked up, -1 looked up without a chef row.
NameFacts FoalCalculator::lookUp(qint32 name) {
    if (m_factsOfName.empty()) m_factsOfName.assign(std::size_t(m_names->size()), {-2, -1});
    NameFacts& f = m_factsOfName[std::size_t(name)];
    if (f.chefRow == -2) f = factsOfSearchName(searchName(m_names->text(name)));
    return f;
}

Profile FoalCalculator::sidePoints(const std::array<NameFacts, 7>& chart, unsigned mask) const {
    Profile profile{};
    for (std::size_t k = 0; k < 7; ++k) {
        if (!(mask >> k & 1)) continue;
        const std::array<qint32, 5>& p = points(chart[k]);
        // Widened to 64 bits before the multiplication, so the weighted points are not limited to
        // the range of a qint32.
        for (std::size_t c = 0; c < 5; ++c) profile[c] += qint64(p[c]) * kAncestorWeights[k];
    }
    return profile;
}

// Works on keys alone, so names need no comparing here. It first looks for any equal pair, then
// groups equal keys under their first place in the notation, ranks the groups by closeness and
// packs their numbers into two bits per slot. The row's old values are cleared first, since a foal
// without duplicates returns early.
void FoalCalculator::setDuplicates(RankingRow& row, const std::array<NameFacts, 7>& chart) {
    row.duplicates = 0;
    row.closeness = 0;
    // Most foals have no name twice: one look at every pair tells.
    bool twice = false;
    for (std::size_t p = 1; p < 7; ++p)
        for (std::size_t q = 0; q < p; ++q)
            twice |= chart[p].key >= 0 && chart[p].key == chart[q].key;
    if (!twice) return;
    // The duplicates: for each place in the notation's order, the first place with the same key.
    int first[7];
    // Counted at the group's first place: members[p] is above 1 only where p leads a duplicated
    // name.
    int members[7] = {};
    bool any = false;
    for (int p = 0; p < 7; ++p) {
        const int key = chart[std::size_t(kSlotInOrder[p])].key;
        first[p] = -1;
        if (key < 0) continue;
        first[p] = p;
        for (int q = 0; q < p; ++q)
            if (first[q] == q && chart[std::size_t(kSlotInOrder[q])].key == key) {
                first[p] = q;
                any = true;
                break;
            }
        ++members[first[p]];
    }
    if (!any) return;
    // Each duplicated name (at most three among seven places), the closest first, ties in the
    // order the names first appear.
    int leaders[3];
    int closeness[3];
    int count = 0;
    for (int p = 0; p < 7; ++p) {
        if (first[p] != p || members[p] < 2) continue;
        // 4 lies above every generation, so the first member always replaces lowest. An equal
        // generation goes to second: two names in generation 3 give 3 + 3 = 6, while generations
        // 2, 3 and 3 give 5.
        int lowest = 4, second = 4;
        for (int q = p; q < 7; ++q) {
            if (first[q] != p) continue;
            const int g = kGenerationInOrder[q];
            if (g < lowest) {
                second = lowest;
                lowest = g;
            } else if (g < second) {
                second = g;
            }
        }
        // Insertion into the sorted arrays. The strict comparison leaves an equally close earlier
        // name in front, which keeps ties in order of appearance.
        int at = count++;
        while (at > 0 && closeness[at - 1] > lowest + second) {
            leaders[at] = leaders[at - 1];
            closeness[at] = closeness[at - 1];
            --at;
        }
        leaders[at] = p;
        closeness[at] = lowest + second;
    }
    // At most three groups exist, so g + 1 fits in two bits. A name in slots 3 and 2 as group 1
    // sets bit 6 and bit 4, giving duplicates 80, with closeness 3 + 2 = 5.
    for (int g = 0; g < count; ++g)
        for (int q = 0; q < 7; ++q)
            if (first[q] == leaders[g]) row.duplicates |= quint16((g + 1) << (2 * kSlotInOrder[q]));
    // The groups are sorted, so the first has the smallest sum.
    row.closeness = quint8(closeness[0]);
}

void FoalCalculator::compute(RankingRow& row, const AncestorNames& line) {
    std::array<NameFacts, 7> chart;
    for (std::size_t k = 0; k < 7; ++k) chart[k] = facts(line[k]);
    fill(row, chart);
}

// ---- StallionFoals

namespace {

// The foal's slots that come from the mare. Taken out of 0x7F, they leave 0x1B: slots 0, 1, 3 and
// 4.
constexpr unsigned kDamSide = 1u << 2 | 1u << 5 | 1u << 6;

}  // namespace

StallionFoals::StallionFoals(FoalCalculator& calculator, const SireListRecord& stallion)
    : m_calculator(calculator) {
    m_chart[0] = calculator.facts(stallion.name);
    m_chart[1] = calculator.facts(stallion.sire);
    m_chart[3] = calculator.facts(stallion.siresSire);
    m_chart[4] = calculator.facts(stallion.damSire);
    // The mare's slots are not filled yet, so the mask must leave them out; fill adds their points
    // for each row.
    m_stallionPoints = calculator.sidePoints(m_chart, 0x7F & ~kDamSide);
}

// Overwrites the mare's three slots in m_chart, so nothing of the previous mare remains. The sum
// must use the same slots and weights as sidePoints with the full mask, or these rows would differ
// from those of FoalCalculator::fill.
void StallionFoals::fill(RankingRow& row, const std::array<NameFacts, 3>& damSide) {
    m_chart[2] = damSide[0];
    m_chart[5] = damSide[1];
    m_chart[6] = damSide[2];
    const std::array<qint32, 5>& damSire = m_calculator.points(m_chart[2]);
    const std::array<qint32, 5>& damSiresSire = m_calculator.points(m_chart[5]);
    const std::array<qint32, 5>& damsDamSire = m_calculator.points(m_chart[6]);
    Profile profile;
    for (std::size_t c = 0; c < 5; ++c)
        profile[c] = m_stallionPoints[c] + qint64(damSire[c]) * kAncestorWeights[2] +
                     qint64(damSiresSire[c]) * kAncestorWeights[5] +
                     qint64(damsDamSire[c]) * kAncestorWeights[6];
    row.setProfile(profile);
    // The duplicates need the whole chart for each mare, because a name may occur once on either
    // side; only the points can be added beforehand.
    FoalCalculator::setDuplicates(row, m_chart);
}

// ---- the rankings

RankingRows rankStallions(const ChefTable& table, const std::vector<SireListRecord>& stallions,
                          const BreedingRecord& mare) {
    FoalCalculator calculator(table);
    // The mare's three slots are set once and kept through the loop, which rewrites only the
    // stallion's four.
    std::array<NameFacts, 7> chart;
    chart[2] = calculator.facts(mare.sire);
    chart[5] = calculator.facts(mare.siresSire);
    chart[6] = calculator.facts(mare.damSire);
    RankingRows rows(stallions.size());
    for (std::size_t i = 0; i < stallions.size(); ++i) {
        const SireListRecord& s = stallions[i];
        RankingRow& row = rows[i];
        // The ID keeps its default 0, which marks the candidate as a stallion of the list.
        row.index = static_cast<qint32>(i);
        chart[0] = calculator.facts(s.name);
        chart[1] = calculator.facts(s.sire);
        chart[3] = calculator.facts(s.siresSire);
        chart[4] = calculator.facts(s.damSire);
        calculator.fill(row, chart);
    }
    return rows;
}

Ranking rankStallions(const ChefTable& table,
                      std::shared_ptr<const std::vector<SireListRecord>> stallions,
                      const BreedingRecord& mare) {
    Ranking ranking;
    ranking.rows = rankStallions(table, *stallions, mare);
    // The list is handed over only after the rows are computed from it, and the source then keeps
    // it alive for the row indices.
    ranking.source = std::make_shared<SireListSource>(std::move(stallions), damSideOf(mare));
    return ranking;
}

Ranking rankStallions(const ChefTable& table, const QString& sireListPath,
                      const BreedingRecord& mare) {
    SireStallions list = sireStallions(readSireListKeeping(sireListPath), nullptr);
    Ranking ranking = rankStallions(table, list.records, mare);
    ranking.problems = std::move(list.problems);
    ranking.notes = std::move(list.notes);
    return ranking;
}

// Makes two passes over the book: one counts the females so that the rows are allocated once, the
// other fills them. Names are looked up by their index in the book, which avoids making a text for
// each mare.
Ranking rankMares(const ChefTable& table, const SireListRecord& stallion,
                  std::shared_ptr<const StudBook> shared) {
    const StudBook& book = *shared;
    Ranking ranking;
    ranking.problems = book.problems();
    ranking.notes = book.notes();
    FoalCalculator calculator(table, &book.names());
    StallionFoals foals(calculator, stallion);
    qsizetype mares = 0;
    for (qsizetype r = 0; r < book.size(); ++r) mares += book.isFemale(r);
    ranking.rows.reserve(size_t(mares));
    for (qsizetype r = 0; r < book.size(); ++r) {
        if (!book.isFemale(r)) continue;
        // Her sire, sire's sire and dam-sire: the foal's dam-sire, dam-sire's sire and dam's
        // dam-sire.
        const std::array<qint32, 7>& mare = book.line(r);
        RankingRow& row = ranking.rows.emplace_back();
        // The record's place in the book, not the row's place: records that are not female are
        // skipped, so the two drift apart.
        row.index = static_cast<qint32>(r);
        row.id = book.id(r);
        foals.fill(
            row, {calculator.facts(mare[0]), calculator.facts(mare[1]), calculator.facts(mare[2])});
    }
    // Moved last, because book and the calculator refer to what shared owns; from here the source
    // holds the book for the row texts.
    ranking.source = std::make_shared<StudBookSource>(std::move(shared), stallion);
    return ranking;
}

// The comparison is case-sensitive and uses the name as written, not its search name. The pointer
// leads into the caller's vector and is valid only while that vector stays unchanged.
const SireListRecord* findStallion(const std::vector<SireListRecord>& stallions,
                                   const QString& name) {
    for (const SireListRecord& s : stallions)
        if (s.name == name) return &s;
    return nullptr;
}
