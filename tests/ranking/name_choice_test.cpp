/*
 * Runs enteredCompletion over a table of highlighted, offered and typed names and compares the
 * name it returns.
 */
#include "ranking/name_choice.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(NameChoiceTest, EnterChoosesTheHighlightedNameElseTheOnlyOneOfferedElseWhatWasTyped) {
    const struct {
        const char* highlighted;
        const char* offered;  // '|' between the names, in the list's order
        const char* typed;
        // With nothing highlighted, "alpha" stays as typed because two names are offered, while
        // "alpha (" gives way to the single ALPHA (IRE).
        const char* chosen;
    } cases[] = {
        {"DUKE", "DELTA|DUKE", "d", "DUKE"},
        {"DELTA", "DELTA|DUKE", "d", "DELTA"},
        {"", "DELTA|DUKE", "d", "d"},
        {"", "DUKE", "du", "DUKE"},
        {"", "DUKE", "duke", "DUKE"},
        {"DUKE", "DUKE", "du", "DUKE"},
        {"", "ALPHA|ALPHA (IRE)", "alpha", "alpha"},
        {"", "ALPHA (IRE)", "alpha (", "ALPHA (IRE)"},
        {"", "", "zulu", "zulu"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString offered = QString::fromLatin1(c.offered);
        // Splitting an empty string gives a list of one empty name, so no offer is passed as an
        // empty list instead.
        EXPECT_EQ(enteredCompletion(QString::fromLatin1(c.highlighted),
                                    offered.isEmpty() ? QStringList() : offered.split(u'|'),
                                    QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.chosen))
            << c.highlighted << " / " << c.offered << " / " << c.typed;
    }
}

}  // namespace
