// The stamp reader: a stored stamp of the file's leading bytes, closed only by a comma after the
// first character; a stamp written and read back is the same text.
#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = inputFile("Quorvane.nnn", data, size);
    bool closed = false;
    const std::optional<QString> stamp = readStoredStamp(path, &closed);
    FUZZ_CHECK(stamp.has_value());
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FUZZ_CHECK(bytes.startsWith(stamp->toLatin1()));
    FUZZ_CHECK(!closed || bytes.at(stamp->size()) == ',');
    if (closed && !stamp->mid(1).contains(QLatin1Char(','))) {
        writeStamp(path, *stamp);
        bool again = false;
        FUZZ_CHECK(readStoredStamp(path, &again) == stamp && again);
    }
    return 0;
}
