#include "ranking/mare_stream.h"

namespace {

constexpr unsigned kDamSide = 1u << 2 | 1u << 5 | 1u << 6;

void copyBytes(QByteArray& into, QByteArrayView bytes) {
    into.resize(0);
    into.append(bytes);
}

}  // namespace

MareStream::MareStream(const ChefTable& table, SireListRecord stallion)
    : m_stallion(std::move(stallion)), m_calculator(table) {
    m_chart[0] = m_calculator.facts(m_stallion.name);
    m_chart[1] = m_calculator.facts(m_stallion.sire);
    m_chart[3] = m_calculator.facts(m_stallion.siresSire);
    m_chart[4] = m_calculator.facts(m_stallion.damSire);
    // The stallion's four slots are the same for every mare: their points are added once.
    m_stallionPoints = m_calculator.sidePoints(m_chart, 0x7F & ~kDamSide);
}

NameFacts MareStream::factsOf(QByteArrayView name) {
    const qint32 index = m_names.add(name);
    // A name new to the table takes the next index.
    if (std::size_t(index) == m_facts.size())
        m_facts.push_back(m_calculator.facts(m_names.text(index)));
    return m_facts[std::size_t(index)];
}

const RankingRow& MareStream::rank(qint32 id, QByteArrayView name, QByteArrayView age,
                                   QByteArrayView sex,
                                   const std::array<QByteArrayView, 3>& damSide) {
    copyBytes(m_name, name);
    copyBytes(m_age, age);
    copyBytes(m_sex, sex);
    for (std::size_t k = 0; k < 3; ++k) copyBytes(m_damSide[k], damSide[k]);
    // Her sire, sire's sire and dam-sire: the foal's dam-sire, dam-sire's sire and dam's
    // dam-sire, added as rankMares adds them.
    m_chart[2] = factsOf(damSide[0]);
    m_chart[5] = factsOf(damSide[1]);
    m_chart[6] = factsOf(damSide[2]);
    const std::array<qint32, 5>& damSire = m_calculator.points(m_chart[2]);
    const std::array<qint32, 5>& damSiresSire = m_calculator.points(m_chart[5]);
    const std::array<qint32, 5>& damsDamSire = m_calculator.points(m_chart[6]);
    Profile profile;
    for (std::size_t c = 0; c < 5; ++c)
        profile[c] = m_stallionPoints[c] + qint64(damSire[c]) * kAncestorWeights[2] +
                     qint64(damSiresSire[c]) * kAncestorWeights[5] +
                     qint64(damsDamSire[c]) * kAncestorWeights[6];
    m_row = RankingRow();
    m_row.id = id;
    m_row.setProfile(profile);
    FoalCalculator::setDuplicates(m_row, m_chart);
    return m_row;
}

void MareStream::appendName(QString& text, const RankingRow&) const {
    text += QLatin1StringView(m_name);
}
void MareStream::appendAge(QString& text, const RankingRow&) const {
    text += QLatin1StringView(m_age);
}
void MareStream::appendSex(QString& text, const RankingRow&) const {
    text += QLatin1StringView(m_sex);
}

void MareStream::appendAncestor(QString& text, const RankingRow&, int k) const {
    switch (k) {
        case 0:
            text += m_stallion.name;
            return;
        case 1:
            text += m_stallion.sire;
            return;
        case 3:
            text += m_stallion.siresSire;
            return;
        case 4:
            text += m_stallion.damSire;
            return;
        case 2:
            text += QLatin1StringView(m_damSide[0]);
            return;
        default:
            text += QLatin1StringView(m_damSide[std::size_t(k - 4)]);
    }
}
