// The notes file: any bytes either give a FileError naming the file, or notes whose written form
// reads back to the same notes and is written again byte for byte. Notes are read only from a
// text in which no object gives a key twice (QJsonDocument would keep one of the two), and their
// written form never gives one twice; nor are two horse IDs of one number read as one horse.
// Whether a key is given twice is told here without the program's key scanner: every member of
// an object has one colon outside the texts, so a text gives a key twice exactly when it has more
// such colons than QJsonDocument keeps members.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "notes/breeder_notes.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

qint64 colonsOutsideTexts(const QByteArray& json) {
    qint64 colons = 0;
    bool inText = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == ':') {
            ++colons;
        }
    }
    return colons;
}

qint64 membersIn(const QJsonValue& value) {
    qint64 members = 0;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        members += object.size();
        for (auto it = object.begin(); it != object.end(); ++it) members += membersIn(*it);
    } else if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) members += membersIn(entry);
    }
    return members;
}

// The object that json is; json must be one.
QJsonObject objectOf(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject());
    return document.object();
}

bool givesAKeyTwice(const QByteArray& json) {
    return colonsOutsideTexts(json) != membersIn(objectOf(json));
}

bool sameHorse(const HorseNote& a, const HorseNote& b) {
    return a.name == b.name && a.leftOut == b.leftOut && a.mustBreed == b.mustBreed &&
           a.pin == b.pin && a.note == b.note && a.other == b.other;
}

bool sameStallion(const StallionNote& a, const StallionNote& b) {
    return a.leftOut == b.leftOut && a.note == b.note && a.other == b.other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("Quorvane.notes");
    try {
        const BreederNotes notes = BreederNotes::parse(bytes, path);
        FUZZ_CHECK(!givesAKeyTwice(bytes));
        FUZZ_CHECK(qsizetype(notes.horses().size()) ==
                   objectOf(bytes).value(QStringLiteral("horses")).toObject().size());
        const QByteArray written = notes.toJson();
        FUZZ_CHECK(!givesAKeyTwice(written));
        const BreederNotes again = BreederNotes::parse(written, path);
        FUZZ_CHECK(again.myMares() == notes.myMares());
        FUZZ_CHECK(again.bands() == notes.bands());
        FUZZ_CHECK(again.books() == notes.books());
        FUZZ_CHECK(again.showAfterEachExport() == notes.showAfterEachExport());
        FUZZ_CHECK(again.horses().size() == notes.horses().size());
        for (const auto& [id, note] : notes.horses()) {
            FUZZ_CHECK(again.horses().count(id) == 1);
            FUZZ_CHECK(sameHorse(again.horse(id), note));
        }
        FUZZ_CHECK(again.stallions().size() == notes.stallions().size());
        for (auto it = notes.stallions().cbegin(); it != notes.stallions().cend(); ++it) {
            FUZZ_CHECK(again.stallions().contains(it.key()));
            FUZZ_CHECK(sameStallion(again.stallion(it.key()), *it));
        }
        FUZZ_CHECK(again.toJson() == written);
    } catch (const FileError& e) {
        FUZZ_CHECK(e.path() == path);
    }
    return 0;
}
