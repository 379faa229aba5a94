#pragma once

#include <QChar>
#include <optional>

// What a typed or pasted character becomes in each kind of box, before upper-casing: the
// character itself, another one, or nothing (dropped). Header-only, so that code without widgets
// (the command line) applies the same rules as the boxes.

// The ID box drops tab, LF, CR and space.
inline std::optional<QChar> idBoxCharRule(QChar c) {
    switch (c.unicode()) {
        case 9:
        case 10:
        case 13:
        case 32:
            return std::nullopt;
        default:
            return c;
    }
}

// A name box turns tab and CR into spaces and drops LF.
inline std::optional<QChar> nameBoxCharRule(QChar c) {
    switch (c.unicode()) {
        case 9:
        case 13:
            return QChar(u' ');
        case 10:
            return std::nullopt;
        default:
            return c;
    }
}
