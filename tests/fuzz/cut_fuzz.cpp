// The cut of small breeding files: the chunks hold the input's lines in order, each ended by
// CRLF, with the line ends counted as the field reader counts them (LF, CRLF, lone CR).
#include <QList>

#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r') {
            lines << line;
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    inputFile("breeding.txt", data, size);
    const DataPaths paths{fuzzFolder(), fuzzFolder()};
    splitBreedingFile(paths, {});
    QByteArray expected;
    for (const QByteArray& line : linesOf(input)) expected += line + "\r\n";
    QFile file0(paths.chunkFile(0));
    FUZZ_CHECK(file0.open(QIODevice::ReadOnly));
    FUZZ_CHECK(file0.readAll() == expected);
    for (int k = 1; k < 9; ++k) FUZZ_CHECK(QFile(paths.chunkFile(k)).size() == 0);
    return 0;
}
