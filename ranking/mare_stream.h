#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <vector>

#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "ranking/ranking.h"

// The mares of a breeding file as mates for one stallion, ranked one at a time as a reader hands
// them on, so that no book of all horses is built: rank() gives the row rankMares gives for the
// mare, and the source's texts are hers until the next rank(). The names met on the dam's side are
// kept once each (their chef-de-race facts looked up once); nothing else grows with the file.
// Keeps a reference to table, which must outlive it.
class MareStream : public RankingSource {
public:
    MareStream(const ChefTable& table, SireListRecord stallion);
    // Its foals refer to its own calculator.
    MareStream(const MareStream&) = delete;
    MareStream& operator=(const MareStream&) = delete;

    // The foal of the stallion with the mare: her ID, name, age and sex, and her sire, sire's
    // sire and dam-sire. The bytes are copied.
    const RankingRow& rank(qint32 id, QByteArrayView name, QByteArrayView age, QByteArrayView sex,
                           const std::array<QByteArrayView, 3>& damSide);

    void appendName(QString& text, const RankingRow& row) const override;
    void appendAge(QString& text, const RankingRow& row) const override;
    void appendSex(QString& text, const RankingRow& row) const override;
    void appendAncestor(QString& text, const RankingRow& row, int k) const override;

    const SireListRecord& stallion() const { return m_stallion; }

private:
    NameFacts factsOf(QByteArrayView name);

    SireListRecord m_stallion;
    FoalCalculator m_calculator;
    StallionFoals m_foals;
    NameTable m_names;               // the dam-side names met so far
    std::vector<NameFacts> m_facts;  // by their index there
    // The mare's texts, their room kept from mare to mare.
    QByteArray m_name, m_age, m_sex;
    std::array<QByteArray, 3> m_damSide;
    RankingRow m_row;
};
