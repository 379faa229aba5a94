/*
 * Checks text character by character against a fixed set.
 */
#include "mating/name_rule.h"

bool isNameText(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Lower-case and accented letters fail.
        const bool allowed = u == ' ' || u == '\'' || u == '(' || u == ')' || u == '-' ||
                             u == '.' || (u >= 'A' && u <= 'Z');
        if (!allowed) return false;
    }
    // Empty text passes.
    return true;
}
