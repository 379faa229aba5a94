#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// Names are compared ignoring case: each Latin-1 character is folded to its lower-case form
// (names are read one byte one character, so every name character is Latin-1).

// The folded bytes of a name.
QByteArray foldedName(const QString& name);
// The folded bytes of a typed search text; nullopt when it holds a character beyond Latin-1,
// which no name can contain.
std::optional<QByteArray> foldedSearchText(const QString& text);
// The fold of each byte, by its unsigned value.
extern const std::array<char, 256> kFoldedByte;
inline char foldedByte(char c) { return kFoldedByte[static_cast<unsigned char>(c)]; }

// True when name contains text, ignoring case; the empty text is in every name.
bool nameContains(const QString& name, const QString& text);
