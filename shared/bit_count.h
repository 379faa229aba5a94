#pragma once

#include <QtGlobal>

// The number of set bits of x. Without a popcnt instruction to rely on, std::popcount would call
// a library routine; this takes a few multiplications.
inline int bitCount(quint64 x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}
