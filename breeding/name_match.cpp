/*
 * Makes names comparable without regard to case by folding each Latin-1 byte through a table built
 * once at start-up; names and search texts pass through the same fold.
 */
#include "breeding/name_match.h"

#include <array>

namespace {

std::array<char, 256> makeFoldTable() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const char16_t lower = QChar(static_cast<char16_t>(c)).toLower().unicode();
        // A lower-case form outside Latin-1 would not fit in a byte, so such a character would
        // keep its own value.
        table[static_cast<size_t>(c)] = static_cast<char>(lower < 256 ? lower : c);
    }
    return table;
}

}  // namespace

const std::array<char, 256> kFoldedByte = makeFoldTable();

QByteArray foldedName(const QString& name) {
    QByteArray folded = name.toLatin1();
    for (char& c : folded) c = foldedByte(c);
    return folded;
}

std::optional<QByteArray> foldedSearchText(const QString& text) {
    // Checked before the conversion, since toLatin1 cannot keep such characters.
    for (QChar c : text)
        if (c.unicode() > 0xFF) return std::nullopt;
    return foldedName(text);
}

bool nameContains(const QString& name, const QString& text) {
    const std::optional<QByteArray> needle = foldedSearchText(text);
    return needle && foldedName(name).contains(*needle);
}
