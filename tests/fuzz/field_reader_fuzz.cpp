// Each typed read of the field reader on any bytes: the first bytes pick the reads, the rest is
// the file. Every read either gives a value or throws FileError; a skip of many fields leaves
// the reader where as many single skips leave it.
#include <cstdio>

#include "shared/field_reader.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t ops = size < 8 ? size : 8;
    const QString path = inputFile("fields", data + ops, size - ops);
    try {
        FieldReader reader(path);
        FieldReader twin(path);
        for (size_t i = 0; i < 64; ++i) {
            const uint8_t op = ops ? data[i % ops] : 0;
            switch (op % 6) {
                case 0:
                    reader.readText();
                    break;
                case 1:
                    reader.readInt16();
                    break;
                case 2:
                    reader.readInt32();
                    break;
                case 3: {
                    const int count = 1 + op / 6 % 5;
                    bool twinFailed = false;
                    try {
                        for (int k = 0; k < count; ++k) twin.skip();
                    } catch (const FileError&) {
                        twinFailed = true;
                    }
                    try {
                        reader.skipFields(count);
                    } catch (const FileError&) {
                        FUZZ_CHECK(twinFailed);
                        throw;
                    }
                    FUZZ_CHECK(!twinFailed);
                    FUZZ_CHECK(reader.position() == twin.position());
                    FUZZ_CHECK(reader.line() == twin.line());
                    continue;
                }
                case 4:
                    if (reader.atEnd()) return 0;
                    break;
                case 5:
                    reader.skip();
                    break;
            }
            twin.seek(reader.position(), reader.line(), !reader.endedLine());
        }
    } catch (const FileError&) {
    }
    return 0;
}
