/*
 * Builds the small, predictable data that ranking tests share: a chef table, breeding file records
 * and ranking rows backed by plain texts. TextRows keeps a row and a candidate for each entry, and
 * the row's index leads TextSource to the texts. Adding a candidate or changing its line also
 * recomputes the row's duplicates, so the two stay in step.
 */
#include "tests/ranking/ranking_fixture.h"

#include <cmath>

#include "tests/support/record_builder.h"

ChefTable exampleTable() {
    ChefTable table(kChefRows);
    // Fills the whole table first; the five named rows then replace the first fillers, so
    // kChefRows must be at least 5.
    for (int i = 0; i < kChefRows; ++i) {
        table[i].name = QStringLiteral("UNUSED %1").arg(i);
        table[i].points = {0, 0, 1, 1, 0};
    }
    table[0] = {QStringLiteral("ALPHA"), {2, 0, 0, 0, 0}};
    table[1] = {QStringLiteral("BRAVO"), {0, 1, 1, 0, 0}};
    table[2] = {QStringLiteral("CHARLIE"), {1, 1, 0, 0, 0}};
    table[3] = {QStringLiteral("DELTA"), {0, 0, 0, 2, 0}};
    table[4] = {QStringLiteral("ECHO"), {0, 0, 1, 0, 1}};
    return table;
}

const QStringList& exampleNames() {
    static const QStringList names = {QStringLiteral("ALPHA"),   QStringLiteral("BRAVO"),
                                      QStringLiteral("CHARLIE"), QStringLiteral("DELTA"),
                                      QStringLiteral("ECHO"),    QStringLiteral("ZULU")};
    return names;
}

// Ages run from 2 to 20 for IDs from 0 up: ID 1 gives 3, ID 18 gives 20 and ID 19 gives 2 again.
QByteArray horseLines(int id, const QByteArray& sex, const QString& sire, const QString& damSire) {
    const QByteArray n = QByteArray::number(id);
    return TestRecord{.id = n,
                      .name = "NAME " + n,
                      .age = QByteArray::number(2 + id % 19),
                      .sex = sex,
                      .sire = sire.toLatin1(),
                      .siresSire = "CHARLIE",
                      .siresDamSire = "SDS " + n,
                      .siresSiresSire = "SSS " + n,
                      .damSire = damSire.toLatin1(),
                      .damSiresSire = "DSS " + n,
                      .damsDamSire = "DDS " + n}
        .bytes();
}

// Looks up by the row's index, not its position, so a row keeps its texts when the rows are
// reordered. The text is appended to what the string already holds.
void TextSource::appendName(QString& text, const RankingRow& row) const {
    text += candidates[size_t(row.index)].name;
}
void TextSource::appendAge(QString& text, const RankingRow& row) const {
    text += candidates[size_t(row.index)].age;
}
void TextSource::appendSex(QString& text, const RankingRow& row) const {
    text += candidates[size_t(row.index)].sex;
}
void TextSource::appendAncestor(QString& text, const RankingRow& row, int k) const {
    text += candidates[size_t(row.index)].line[size_t(k)];
}

namespace {

// The duplicates of a line: they depend on the search names only, not on the table.
void setDuplicatesOf(RankingRow& row, const AncestorNames& line) {
    static const ChefTable noRows;
    FoalCalculator calculator(noRows);
    std::array<NameFacts, 7> chart;
    for (size_t k = 0; k < 7; ++k) chart[k] = calculator.facts(line[k]);
    FoalCalculator::setDuplicates(row, chart);
}

}  // namespace

RankingRow& TextRows::add(TextCandidate candidate, const Profile& profile, qint32 id) {
    RankingRow& row = rows.emplace_back();
    // Taken before the candidate is appended, so the size is the position it will get: 0 for the
    // first.
    row.index = qint32(source->candidates.size());
    row.id = id;
    row.setProfile(profile);
    // Must come before the move below, which may leave the candidate's names empty.
    setDuplicatesOf(row, candidate.line);
    source->candidates.push_back(std::move(candidate));
    return row;
}

// Here i is both the row's position and the candidate's, so rows must still be in the order they
// were added. The line is copied, changed in one slot and handed to setLine, which refreshes the
// duplicates.
void TextRows::setAncestor(size_t i, int k, const QString& name) {
    AncestorNames line = source->candidates[i].line;
    line[size_t(k)] = name;
    setLine(i, line);
}

void TextRows::setLine(size_t i, const AncestorNames& line) {
    source->candidates[i].line = line;
    setDuplicatesOf(rows[i], line);
}

TextRows rowsWithDi(std::initializer_list<std::optional<double>> dis) {
    TextRows rows;
    for (const auto& di : dis) {
        TextCandidate mare;
        mare.name = QStringLiteral("MARE %1").arg(rows.rows.size() + 1);
        // B is twice the DI, rounded to a whole point, over S 2, so only multiples of 0.5 come out
        // exactly: 1.2 gives B 2 and a DI of 1.
        const Profile profile =
            di ? Profile{qint64(std::lround(*di * 2)), 0, 0, 2, 0} : Profile{0, 0, 0, 0, 0};
        // The size is read before the row is added, so the first mare has ID 1 but index 0.
        rows.add(mare, profile, static_cast<qint32>(rows.rows.size() + 1));
    }
    return rows;
}
