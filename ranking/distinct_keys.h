#pragma once

#include <cstdint>
#include <vector>

// Numbers each distinct 64-bit key from 0, in the order the keys are first met. The rows of a
// ranking repeat a few hundred distinct figures hundreds of thousands of times, so a lookup must
// cost little more than reading the row: open addressing, at most half full.
class DistinctKeys {
public:
    DistinctKeys();

    // The number of key, given now (size() before the call) when the key is new.
    int numberOf(std::uint64_t key);
    // How many distinct keys have been met.
    int size() const { return m_size; }

private:
    struct Slot {
        std::uint64_t key = 0;
        int number = -1;  // -1: empty
    };

    std::size_t slotOf(std::uint64_t key) const;
    void grow();

    std::vector<Slot> m_slots;  // a power of two
    int m_bits = 0;             // log2 of the slots
    int m_size = 0;
};
