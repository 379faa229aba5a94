/*
 * Checks the two texts rankSubject returns for a kind of candidate, an ID and a record that may be
 * absent. In each case exactly one text is filled: the heading of the ranking or the reason there
 * is none.
 */
#include "ranking/rank_subject.h"

#include <gtest/gtest.h>

namespace {

// Only the ID and the sex vary between cases; the other texts are fixed because the expected
// headings quote them.
BreedingRecord horse(qint32 id, const char* sex) {
    BreedingRecord record;
    record.id = id;
    record.name = QStringLiteral("Harbour Parade");
    record.age = QStringLiteral("9");
    record.sex = QString::fromLatin1(sex);
    record.sire = QStringLiteral("WILLOWMERE PILGRIM");
    record.damSire = QStringLiteral("ZARIDOR");
    return record;
}

}  // namespace

TEST(RankSubjectTest, NamesTheHorseOrSaysWhyNothingIsRanked) {
    const struct {
        // The kind is that of the candidates, so the subject must be of the opposite sex: ranking
        // stallions accepts a Mare or Filly and refuses a Colt.
        CandidateKind kind;
        qint32 id;
        const char* sex;  // none: no record
        const char* subject;
        const char* refusal;
    } cases[] = {
        {CandidateKind::Stallion, 4242, "Mare",
         "Mates for 4242 Harbour Parade, 9yo Mare (sire WILLOWMERE PILGRIM, dam-sire ZARIDOR)", ""},
        {CandidateKind::Stallion, 4242, "Filly",
         "Mates for 4242 Harbour Parade, 9yo Filly (sire WILLOWMERE PILGRIM, dam-sire ZARIDOR)",
         ""},
        {CandidateKind::Stallion, 7, "Colt", "", "horse 7 is a Colt, not a mare or filly"},
        {CandidateKind::Mare, 7, "Horse",
         "Mares for 7 Harbour Parade, 9yo Horse (sire WILLOWMERE PILGRIM, dam-sire ZARIDOR)", ""},
        {CandidateKind::Mare, 7, "Gelding", "", "horse 7 is a Gelding, not a horse or colt"},
        {CandidateKind::Mare, 9, nullptr, "", "no horse with ID 9"},
        {CandidateKind::Stallion, 0, nullptr, "", "Type a mare's ID and press Enter."},
        {CandidateKind::Mare, -3, nullptr, "",
         "Type a stallion's ID or a sire list name and press Enter."},
    };
    for (const auto& c : cases) {
        // Without a record the ID decides the refusal: 9 is reported as not found, while 0 and -3
        // bring the prompt to type something.
        const std::optional<BreedingRecord> found =
            c.sex ? std::optional<BreedingRecord>(horse(c.id, c.sex)) : std::nullopt;
        const RankSubject s = rankSubject(c.kind, c.id, found);
        // Streaming a null char pointer is undefined, hence the dash for cases without a sex.
        EXPECT_EQ(s.subject.toStdString(), c.subject) << c.id << " " << (c.sex ? c.sex : "-");
        EXPECT_EQ(s.refusal.toStdString(), c.refusal) << c.id << " " << (c.sex ? c.sex : "-");
    }
}
