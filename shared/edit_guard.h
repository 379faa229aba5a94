#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "shared/box_chars.h"

class TextBox;

// The change filter of a text box: cleans every change of its text with a character rule,
// upper-cases it and removes leading spaces, tests it, and puts the box's last good text back
// when the test fails. Copes with the nested change notifications that its own sets of the text
// raise by counting depth. Int is the width of its numbers (qint32 for the ID box, qint16 for
// the name boxes).
template <typename Int>
class EditGuard {
public:
    // What the character rule does with one character: drop it, or keep it as the returned char.
    using CharRule = std::function<std::optional<QChar>(QChar)>;
    using Test = std::function<bool(const QString&)>;

    // floorNewCaret: a new caret below 0 becomes 0 (the name boxes).
    EditGuard(CharRule rule, Test test, bool floorNewCaret);

    // The Change handler of box, whose last good text is lastGood.
    void change(TextBox& box, QString& lastGood);

    Int depth() const { return m_depth; }
    const QString& rawText() const { return m_raw; }
    const QString& filteredText() const { return m_filtered; }
    int runs() const { return m_runs; }  // how many times change() ran, for tests

private:
    CharRule m_rule;
    Test m_test;
    bool m_floorNewCaret;
    QString m_raw;
    QString m_filtered;
    Int m_depth = 0;
    Int m_restoreCaret = 0;
    Int m_newCaret = 0;
    int m_runs = 0;
};

