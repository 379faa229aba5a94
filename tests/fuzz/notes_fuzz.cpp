// The notes file: any bytes either give a FileError naming the file, or notes whose written form
// reads back to the same notes and is written again byte for byte.
#include "plan/breeder_notes.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("Quorvane.notes");
    try {
        const BreederNotes notes = BreederNotes::parse(bytes, path);
        const QByteArray written = notes.toJson();
        const BreederNotes again = BreederNotes::parse(written, path);
        FUZZ_CHECK(again.myMares() == notes.myMares());
        FUZZ_CHECK(again.books() == notes.books());
        FUZZ_CHECK(again.horses().size() == notes.horses().size());
        FUZZ_CHECK(again.stallions().size() == notes.stallions().size());
        for (const auto& [id, note] : notes.horses()) {
            const HorseNote back = again.horse(id);
            FUZZ_CHECK(back.name == note.name && back.note == note.note && back.pin == note.pin);
            FUZZ_CHECK(back.leftOut == note.leftOut && back.mustBreed == note.mustBreed);
            FUZZ_CHECK(back.other == note.other);
        }
        FUZZ_CHECK(again.toJson() == written);
    } catch (const FileError& e) {
        FUZZ_CHECK(e.path() == path);
    }
    return 0;
}
