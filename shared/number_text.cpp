/*
 * Turns doubles into plain decimal text and reads doubles and 32-bit whole numbers from text,
 * whatever the locale. numberToText takes rounded digits from to_chars and places the decimal
 * point itself; textToNumber first collects the characters it accepts and hands only those to
 * from_chars. wholeNumber is the strict reader: it rejects a text at the character where
 * textToNumber would merely stop.
 */
#include "shared/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

QString numberToText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0) return QStringLiteral("0");  // -0 included

    // to_chars is locale-independent (Qt sets the process locale from the environment, which
    // would turn printf's point into a comma).
    char buffer[64];
    // One digit before the point and 14 after it give the 15 significant digits. The longest
    // result, such as "-1.00000000000000e+100", has 22 characters, so the buffer suffices.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string sci(buffer, result.ptr);  // "-d.dddddddddddddde±xx"

    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // The first digit stands for 10^exponent.
    std::string text;
    if (negative) text += '-';
    const int intDigits = exponent + 1;
    // Three places for the point: 1.0/12 has exponent -2, so one zero goes between "0." and the
    // digits; 1500 has digits "15" and intDigits 4, so two zeros follow; 13.5 has digits "135" and
    // intDigits 2, so the split comes after "13".
    if (intDigits <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-intDigits), '0');
        text += digits;
    } else if (static_cast<std::size_t>(intDigits) >= digits.size()) {
        text += digits;
        text.append(static_cast<std::size_t>(intDigits) - digits.size(), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(intDigits));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(intDigits));
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

double textToNumber(const QString& text) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text[i] == u' ') ++i;

    std::string number;
    bool negative = false;
    if (i < size && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool anyDigit = false;
    bool nonZeroIntDigit = false;
    while (i < size && text[i] >= u'0' && text[i] <= u'9') {
        nonZeroIntDigit = nonZeroIntDigit || text[i] != u'0';
        number += static_cast<char>(text[i].unicode());
        anyDigit = true;
        ++i;
    }
    if (i < size && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < size && text[i] >= u'0' && text[i] <= u'9') {
            number += static_cast<char>(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit) return 0;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    // from_chars reports too large and too small alike and leaves value unchanged. A non-zero
    // digit before the point means too large; without one the number was too close to zero.
    if (result.ec == std::errc::result_out_of_range)
        value = nonZeroIntDigit ? std::numeric_limits<double>::infinity() : 0.0;
    if (value == 0) return 0;  // never -0
    return negative ? -value : value;
}

std::optional<qint32> wholeNumber(const QString& text) {
    const bool negative = text.startsWith(u'-');
    qsizetype i = negative ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    // One above the largest qint32 must pass inside the loop, because the sign is applied only
    // afterwards: "-2147483648" is valid, and the last check rejects the same digits without the
    // minus.
    constexpr qint64 kMost = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > kMost) return std::nullopt;  // long before qint64 could overflow
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(value);
}
