#pragma once

// The four lines of one horse in the breeding file and the chunk files, described once: the
// record reader, the lookup's skip, the demo data generator and the tests' record builder all go
// by this table. Standard C++ only, so that the generator needs no Qt.
//   id, name, age, sex
//   id, sire, sire's sire, sire's dam-sire, sire's sire's sire
//   id, dam-sire, dam-sire's sire, (skipped), (skipped)
//   id, dam's dam-sire, (skipped), (skipped), text

#include <array>
#include <cstddef>
#include <string_view>

// The texts of a record in the order the file holds them.
enum RecordText {
    kName,
    kAge,
    kSex,
    kSire,
    kSiresSire,
    kSiresDamSire,
    kSiresSiresSire,
    kDamSire,
    kDamSiresSire,
    kDamsDamSire,
    kLastText,
    kRecordTexts
};

enum class FieldKind { Id, Text, Skipped };

struct RecordField {
    int line;           // 0 to 3
    FieldKind kind;     // an ID begins each line
    int index;          // of a Text field its RecordText; of a Skipped field 0 to 3; else 0
    bool mayHoldComma;  // written in double quotes, as the simulation writes such texts
};

inline constexpr int kRecordLines = 4;
inline constexpr int kSkippedFields = 4;

inline constexpr std::array<RecordField, 19> kRecordFields = {{
    {0, FieldKind::Id, 0, false},
    {0, FieldKind::Text, kName, true},
    {0, FieldKind::Text, kAge, false},
    {0, FieldKind::Text, kSex, false},
    {1, FieldKind::Id, 0, false},
    {1, FieldKind::Text, kSire, false},
    {1, FieldKind::Text, kSiresSire, false},
    {1, FieldKind::Text, kSiresDamSire, false},
    {1, FieldKind::Text, kSiresSiresSire, false},
    {2, FieldKind::Id, 0, false},
    {2, FieldKind::Text, kDamSire, false},
    {2, FieldKind::Text, kDamSiresSire, false},
    {2, FieldKind::Skipped, 0, false},
    {2, FieldKind::Skipped, 1, false},
    {3, FieldKind::Id, 0, false},
    {3, FieldKind::Text, kDamsDamSire, false},
    {3, FieldKind::Skipped, 2, false},
    {3, FieldKind::Skipped, 3, false},
    {3, FieldKind::Text, kLastText, true},
}};

// Whether field i is the last of its line.
constexpr bool endsLine(std::size_t i) {
    return i + 1 == kRecordFields.size() || kRecordFields[i + 1].line != kRecordFields[i].line;
}

// How many fields line (0 to 3) holds.
constexpr int fieldsOnLine(int line) {
    int n = 0;
    for (const RecordField& f : kRecordFields) n += f.line == line ? 1 : 0;
    return n;
}

// The fields of one record as texts, for writing one.
struct RecordFieldTexts {
    std::array<std::string_view, kRecordLines> ids;  // the ID as written on each line
    std::array<std::string_view, kRecordTexts> texts;
    std::array<std::string_view, kSkippedFields> skipped;
};

// Whether text must be quoted to read back as itself: a comma, a quote at its start, a line end,
// or a blank at either end.
constexpr bool needsQuotes(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() == '"' || text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
        text.back() == '\t')
        return true;
    return text.find_first_of(",\r\n") != std::string_view::npos;
}

// Which texts the writer puts in double quotes.
struct Quoting {
    bool marked = true;       // those the table says may hold a comma, always
    bool whereNeeded = true;  // any other whose text needs it (needsQuotes); else written as is
};

// Writes the record's four lines: put(std::string_view) takes the bytes, endLine() ends each
// line. A quote inside quotes is doubled.
template <class Put, class EndLine>
void writeRecord(const RecordFieldTexts& record, Put&& put, EndLine&& endLine,
                 Quoting quoting = {}) {
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
        const RecordField& f = kRecordFields[i];
        const std::string_view text = f.kind == FieldKind::Id ? record.ids[std::size_t(f.line)]
                                      : f.kind == FieldKind::Text
                                          ? record.texts[std::size_t(f.index)]
                                          : record.skipped[std::size_t(f.index)];
        if (f.kind != FieldKind::Id) put(std::string_view(","));
        if ((f.mayHoldComma && quoting.marked) || (quoting.whereNeeded && needsQuotes(text))) {
            put(std::string_view("\""));
            for (std::size_t from = 0;;) {
                const std::size_t quote = text.find('"', from);
                if (quote == std::string_view::npos) {
                    put(text.substr(from));
                    break;
                }
                put(text.substr(from, quote + 1 - from));
                put(std::string_view("\""));
                from = quote + 1;
            }
            put(std::string_view("\""));
        } else {
            put(text);
        }
        if (endsLine(i)) endLine();
    }
}
