#include "ranking/distinct_keys.h"

namespace {

constexpr int kFirstBits = 8;

}  // namespace

DistinctKeys::DistinctKeys() : m_slots(std::size_t(1) << kFirstBits), m_bits(kFirstBits) {}

int DistinctKeys::numberOf(std::uint64_t key) {
    std::size_t at = slotOf(key);
    const std::size_t mask = m_slots.size() - 1;
    while (m_slots[at].number >= 0) {
        if (m_slots[at].key == key) return m_slots[at].number;
        at = (at + 1) & mask;
    }
    m_slots[at] = {key, m_size};
    const int number = m_size++;
    if (2 * std::size_t(m_size) > m_slots.size()) grow();
    return number;
}

std::size_t DistinctKeys::slotOf(std::uint64_t key) const {
    // Fibonacci hashing: the high bits of the product, so that keys differing only in their low
    // bits (neighbouring pixels, near figures) spread over the table.
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
}

void DistinctKeys::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    ++m_bits;
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.number < 0) continue;
        std::size_t at = slotOf(s.key);
        while (m_slots[at].number >= 0) at = (at + 1) & mask;
        m_slots[at] = s;
    }
}
