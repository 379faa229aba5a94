#include "shared/huge_pages.h"

#include <gtest/gtest.h>

#include <QtGlobal>

// Values stay as written when the array grows, from small memory into huge pages.
TEST(HugeArray, KeepsItsValuesAsItGrows) {
    HugeArray<qint64> values;
    for (qint64 i = 0; i < 600000; ++i) values.push_back(i * 7);
    ASSERT_EQ(values.size(), 600000u);
    EXPECT_GE(values.capacity(), values.size());
    for (qint64 i = 0; i < 600000; i += 999) ASSERT_EQ(values[size_t(i)], i * 7);
    values.resize(3);
    EXPECT_EQ(values.back(), 14);
    EXPECT_EQ(values.room(2), values.data() + 3);
    HugeArray<qint64> moved = std::move(values);
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_EQ(values.size(), 0u);
}
