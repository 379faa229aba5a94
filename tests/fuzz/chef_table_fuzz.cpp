// The chef-de-race table reader: 200 rows or a FileError, never anything else.
#include "dosage/chef_table.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = inputFile("ChefTable", data, size);
    try {
        const ChefTable table = readChefTable(path);
        FUZZ_CHECK(table.size() == size_t(kChefRows));
    } catch (const FileError& e) {
        FUZZ_CHECK(e.path() == path);
    }
    return 0;
}
