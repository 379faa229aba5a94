#pragma once

#include <QByteArray>
#include <array>
#include <string_view>

#include "breeding/record_format.h"

// One horse's record for a test file, written by the record format's writer. Every field has a
// plain default; set those a test is about, by name:
//   TestRecord{.id = "7", .name = "ALPHA", .sire = "BRAVO"}.bytes()
struct TestRecord {
    QByteArray id = "1";  // on all four lines
    QByteArray name = "NAME", age = "3", sex = "Colt";
    QByteArray sire = "SIRE", siresSire = "SS", siresDamSire = "SDS", siresSiresSire = "SSS";
    QByteArray damSire = "DS", damSiresSire = "DSS";
    QByteArray damsDamSire = "DDS", lastText = "Bay";
    std::array<QByteArray, kSkippedFields> skipped = {"0", "0", "0", "0"};
    QByteArray lineEnd = "\r\n";
    // As the game writes them by default; {.marked = false}: a file without a double quote
    // unless a text needs one; {.whereNeeded = false}: the other fields' bytes as given, for a
    // test that writes a field as it means it to be read (blanks, quotes).
    Quoting quoting;

    QByteArray bytes() const {
        const auto view = [](const QByteArray& b) {
            return std::string_view(b.constData(), size_t(b.size()));
        };
        RecordFieldTexts fields;
        fields.ids = {view(id), view(id), view(id), view(id)};
        fields.texts = {view(name),           view(age),       view(sex),
                        view(sire),           view(siresSire), view(siresDamSire),
                        view(siresSiresSire), view(damSire),   view(damSiresSire),
                        view(damsDamSire),    view(lastText)};
        for (size_t k = 0; k < skipped.size(); ++k) fields.skipped[k] = view(skipped[k]);
        QByteArray out;
        writeRecord(
            fields, [&out](std::string_view b) { out.append(b.data(), qsizetype(b.size())); },
            [&] { out += lineEnd; }, quoting);
        return out;
    }
};

// The record of horse id whose ancestors are its own ("SIRE 7", "SS 7", "SDS 7", ...): found in
// no table and shared with no other horse. A test then sets the fields it means.
inline TestRecord ownLineRecord(int id) {
    const QByteArray n = QByteArray::number(id);
    TestRecord r;
    r.id = n;
    r.name = "HORSE " + n;
    r.sire = "SIRE " + n;
    r.siresSire = "SS " + n;
    r.siresDamSire = "SDS " + n;
    r.siresSiresSire = "SSS " + n;
    r.damSire = "DS " + n;
    r.damSiresSire = "DSS " + n;
    r.damsDamSire = "DDS " + n;
    return r;
}
