// Number to text and back: any text reads without failing, and the text of a value reads back
// as that value rounded to 15 significant digits.
#include <cmath>
#include <cstring>

#include "shared/number_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const double read = textToNumber(text);
    FUZZ_CHECK(!std::isnan(read));
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value) && std::fabs(value) < 1e15) {
            const QString shown = numberToText(value);
            FUZZ_CHECK(!shown.contains(QLatin1Char('e')));
            const double back = textToNumber(shown);
            FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fmax(1.0, std::fabs(value)));
            FUZZ_CHECK(numberToText(back) == shown);
        }
    }
    return 0;
}
