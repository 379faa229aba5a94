/*
 * Checks three conversions between numbers and text: numberToText writes a double as plain
 * decimal, textToNumber reads the number a text starts with, and wholeNumber accepts a text only
 * if the whole of it is a 32-bit integer. Tables of inputs cover the ordinary rules, and separate
 * tests take extremes, the sign of zero and the way back from text to number.
 */
#include "shared/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

struct WriteCase {
    double value;
    const char* text;
};

TEST(NumberText, WritesPlainDecimalWithFifteenSignificantDigits) {
    // Digits count from the first one that is not zero, so 1.0 / 12 has fifteen digits after
    // "0.0". Larger numbers are filled up with zeros: 123456789012345678 is rounded to
    // 123456789012346 and then gets "000". Rounding also hides binary noise, so 0.1 + 0.2 gives
    // "0.3".
    const WriteCase cases[] = {
        {18, "18"},
        {13.5, "13.5"},
        {0.94, "0.94"},
        {-0.12, "-0.12"},
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {1.0 / 3, "0.333333333333333"},
        {1.0 / 12, "0.0833333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {1e-7, "0.0000001"},
        {123456789012345678.0, "123456789012346000"},
        {100, "100"},
        {131068, "131068"},
        {9.9999999999999999, "10"},
        {0.1 + 0.2, "0.3"},
        {94.454, "94.454"},
        {-62.49, "-62.49"},
        {1e15, "1000000000000000"},
    };
    for (const WriteCase& c : cases)
        EXPECT_EQ(numberToText(c.value).toStdString(), c.text) << "value " << c.value;
}

TEST(NumberText, ExtremeValuesStayPlainAndNeverThrow) {
    // The smallest positive double is about 4.94065645841247e-324. Written out, it has a long run
    // of zeros before its fifteen digits.
    const QString tiny = numberToText(std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(tiny.startsWith(QStringLiteral("0.000")));
    EXPECT_FALSE(tiny.contains(u'e'));
    EXPECT_TRUE(tiny.endsWith(QStringLiteral("494065645841247")));

    const QString huge = numberToText(1e300);
    EXPECT_EQ(huge.size(), 301);
    EXPECT_TRUE(huge.startsWith(u'1'));
    EXPECT_EQ(huge.count(u'0'), 300);

    EXPECT_EQ(numberToText(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(numberToText(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
    EXPECT_EQ(numberToText(std::nan("")), QStringLiteral("NAN"));
}

struct ReadCase {
    const char* text;
    double value;
};

TEST(NumberText, ReadsTheLeadingNumber) {
    // Reading stops at the first character that cannot continue the number, so "4.5.6" gives 4.5
    // and "1e5" gives 1. If no digit was found by then, the result is 0.
    const ReadCase cases[] = {
        {" 18", 18},
        {"  4.5", 4.5},
        {"", 0},
        {"   ", 0},
        {"-0.12", -0.12},
        {"+3", 3},
        {"4.5.6", 4.5},
        {"abc", 0},
        {" 12 units", 12},
        {".5", 0.5},
        {"-.5", -0.5},
        {"4.", 4},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"- 3", 0},
        {"3 4", 3},
        {"\t5", 0},  // only spaces are skipped
        {"1e5", 1},
        {"  13.5", 13.5},
        {" 0.94", 0.94},
        {"   -- ", 0},
        {"  INF", 0},
        {"0.0833333333333333", 0.0833333333333333},
        {"123456789012346000", 123456789012346000.0},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(textToNumber(QString::fromLatin1(c.text)), c.value) << "text \"" << c.text << '"';
}

TEST(NumberText, ZeroReadsAsPositiveZero) {
    // signbit is needed because -0.0 == 0.0 holds, so EXPECT_EQ could not tell the two apart.
    EXPECT_FALSE(std::signbit(textToNumber(QStringLiteral("-0"))));
    EXPECT_FALSE(std::signbit(textToNumber(QStringLiteral("-0.000"))));
    EXPECT_FALSE(std::signbit(textToNumber(QStringLiteral("-"))));
}

TEST(NumberText, OverlongDigitRunsDoNotFail) {
    // 400 nines exceed the largest double, about 1.8e308, and become infinity. The last input,
    // 1e-401, is below the smallest double and becomes 0.
    EXPECT_EQ(textToNumber(QString(400, u'9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(textToNumber(QStringLiteral("-") + QString(400, u'9')),
              -std::numeric_limits<double>::infinity());
    EXPECT_EQ(textToNumber(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0);
}

TEST(NumberText, WrittenTextsReadBackToTheSameText) {
    const double values[] = {0.5, 13.5, -62.49, 1.0 / 3, 1.0 / 12, 1e-7, 17.0 / 18 * 100 + 0.01};
    for (double v : values) {
        const QString text = numberToText(v);
        // Texts are compared, not doubles: 1.0 / 3 is cut to fifteen digits, so the number read
        // back differs slightly from v.
        EXPECT_EQ(numberToText(textToNumber(text)), text) << "value " << v;
    }
}

// The one rule for whole numbers given as arguments: digits with a minus sign at most.
TEST(NumberText, ReadsWholeNumbersByOneRule) {
    // nullopt marks a refused text. This is stricter than textToNumber, which accepts "+3" and
    // leading spaces.
    const struct {
        const char* text;
        std::optional<qint32> value;
    } cases[] = {
        {"5", 5},
        {"0", 0},
        {"007", 7},
        {"-1", -1},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"--5", std::nullopt},
        {"5x", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"\xd9\xa5", std::nullopt},  // an Arabic-Indic five
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

}  // namespace
