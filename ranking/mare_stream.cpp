/*
 * Turns one mare at a time into a ranking row for a fixed stallion. rank() copies her texts into
 * reused buffers, finds the facts of her three dam-side names and has the row filled; the append
 * methods read those buffers and ignore the row passed to them, so they describe the latest mare
 * only.
 */
#include "ranking/mare_stream.h"

namespace {

void copyBytes(QByteArray& into, QByteArrayView bytes) {
    into.resize(0);
    into.append(bytes);
}

}  // namespace

MareStream::MareStream(const ChefTable& table, SireListRecord stallion)
    : m_stallion(std::move(stallion)), m_calculator(table), m_foals(m_calculator, m_stallion) {}

// Returned by value: rank() calls this three times in one expression, and a push_back could move
// the elements under a reference.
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
    // Starts from a fresh row so that no figure of the previous mare remains.
    m_row = RankingRow();
    m_row.id = id;
    // Her sire, sire's sire and dam-sire: the foal's dam-sire, dam-sire's sire and dam's
    // dam-sire, added as rankMares adds them.
    m_foals.fill(m_row, {factsOf(damSide[0]), factsOf(damSide[1]), factsOf(damSide[2])});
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
    // A null pointer means that ancestor k is on the dam's side, so the mare's own texts supply
    // it.
    if (const QString* name = sireSideName(m_stallion, k)) {
        text += *name;
        return;
    }
    text += QLatin1StringView(m_damSide[std::size_t(damSidePlace(k))]);
}
