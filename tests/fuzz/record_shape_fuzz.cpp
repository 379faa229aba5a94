// The record reader's check that a record's fields end where its lines end. The input chooses,
// for each of the nineteen fields of a record, its text and whether a comma or a line end (LF or
// CRLF) follows it; every text is non-empty and holds no separator, so every field is read as
// written whatever the separators. The record is in shape exactly when the line ends fall after
// the 4th, 9th, 14th and 19th fields; a second, plain record after it must then be read whole.
#include <array>

#include "breeding/record_reader.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kFields = 19;
    if (size < 3) return 0;
    // Bits of the first three bytes: the separator after each of the first 18 fields (1 a line
    // end), and whether line ends are CRLF.
    const quint32 bits = quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16;
    const bool crlf = bits & (1u << 18);
    data += 3;
    size -= 3;
    std::array<QByteArray, kFields> texts;
    for (int f = 0; f < kFields; ++f) {
        // Fields 0, 4, 9 and 14 are IDs: a number made of the field's input byte.
        const bool id = f == 0 || f == 4 || f == 9 || f == 14;
        QByteArray text = id ? QByteArray("1") : "T";
        if (size > 0) {
            const unsigned char c = *data++;
            --size;
            if (id)
                text = QByteArray::number(c % 100 + 1);
            else if (c > ' ' && c != ',' && c != '"')
                text += char(c);
        }
        texts[size_t(f)] = text;
    }
    const QByteArray lineEnd = crlf ? "\r\n" : "\n";
    QByteArray file;
    bool expectShaped = true;
    for (int f = 0; f < kFields; ++f) {
        file += texts[size_t(f)];
        const bool endsLine = f == kFields - 1 || (bits >> f & 1);
        expectShaped = expectShaped && endsLine == (f == 3 || f == 8 || f == 13 || f == 18);
        file += endsLine ? lineEnd : QByteArray(",");
    }
    file += "7,PLAIN,3,Colt\n7,A,B,C,D\n7,E,F,0,0\n7,G,0,0,Bay\n";
    const QString path =
        inputFile("shape", reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()));
    try {
        BreedingRecordReader reader(path);
        BreedingRecord record;
        FUZZ_CHECK(reader.next(record));
        FUZZ_CHECK(record.name.toLatin1() == texts[1] && record.lastText.toLatin1() == texts[18]);
        FUZZ_CHECK(reader.misshapen().has_value() == !expectShaped);
        if (reader.misshapen()) FUZZ_CHECK(reader.misshapen()->line() == 1);
        FUZZ_CHECK(reader.next(record));
        FUZZ_CHECK(record.id == 7 && record.name == QStringLiteral("PLAIN"));
        FUZZ_CHECK(!reader.next(record));
    } catch (const FileError&) {
        FUZZ_CHECK(false);
    }
    return 0;
}
