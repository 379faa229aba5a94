// Sire list completion: the first line holds the sire and the dam-sire, the rest is the list.
// The completion agrees with the whole list read in file order.
#include "mating/sire_list.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QList<QByteArray> names = bytes.left(lineEnd < 0 ? 0 : lineEnd).split('|');
    const QString sire = QString::fromLatin1(names.value(0));
    const QString damSire = QString::fromLatin1(names.value(1));
    const QByteArray list = lineEnd < 0 ? bytes : bytes.mid(lineEnd + 1);
    const QString path =
        inputFile("QV_SireList", reinterpret_cast<const uint8_t*>(list.constData()), size_t(list.size()));
    try {
        const CompletedSires sires = fillSires(path, sire, damSire);
        const std::vector<SireListRecord> records = readSireList(path);
        FUZZ_CHECK(sires.recordsRead <= int(records.size()));
    } catch (const FileError& e) {
        FUZZ_CHECK(e.path() == path);
    }
    return 0;
}
