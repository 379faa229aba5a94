// The lookup of a record in a chunk file: the first four bytes are the ID, the rest the chunk.
// A record found has that ID.
#include <cstring>

#include "breeding/breeding_record.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qint32 id = 0;
    const size_t head = size < 4 ? size : 4;
    std::memcpy(&id, data, head);
    const QString path = inputFile("file0", data + head, size - head);
    try {
        BreedingRecord record;
        if (findRecord(path, id, record)) FUZZ_CHECK(record.id == id);
    } catch (const FileError& e) {
        FUZZ_CHECK(e.path() == path);
    }
    return 0;
}
