#include "shared/edit_guard.h"

#include "shared/text_box.h"

template <typename Int>
EditGuard<Int>::EditGuard(CharRule rule, Test test, bool floorNewCaret)
    : m_rule(std::move(rule)), m_test(std::move(test)), m_floorNewCaret(floorNewCaret) {}

// The numbers are narrowed to Int where they are stored; a box never holds more than 32767
// characters (QLineEdit's own limit), so the 16-bit record of the name boxes never wraps.
template <typename Int>
void EditGuard<Int>::change(TextBox& box, QString& lastGood) {
    ++m_runs;
    m_depth = static_cast<Int>(m_depth + 1);
    if (m_depth == 1) {
        // Filter run: the first notification of a change cleans the text and sets it back.
        m_raw = box.text();
        m_filtered.clear();
        const Int rawLength = static_cast<Int>(m_raw.size());
        for (Int i = 0; i < rawLength; ++i) {
            if (const std::optional<QChar> kept = m_rule(m_raw.at(i))) m_filtered.append(*kept);
        }
        for (QChar& c : m_filtered) c = c.toUpper();
        while (m_filtered.startsWith(QLatin1Char(' '))) m_filtered.remove(0, 1);

        const int p = box.caret();
        m_restoreCaret = static_cast<Int>(p - rawLength + lastGood.size());
        m_newCaret = static_cast<Int>(p + m_filtered.size() - rawLength);
        if (m_floorNewCaret && m_newCaret < 0) m_newCaret = 0;

        // Nested: runs the check below at depth 2 before it returns.
        box.setBoxText(QString(m_filtered));
        if (m_filtered == m_raw) {
            if (m_test(m_filtered)) {
                box.setCaret(m_newCaret);
            } else {
                // Depth 3 makes the nested run of this set find 4 and take the last good text.
                m_depth = 3;
                box.setBoxText(QString(lastGood));
                box.setCaret(m_restoreCaret);
            }
        }
    } else if (m_depth == 2) {
        // Nested check of the text the filter run has just set.
        if (m_test(m_filtered)) {
            box.setCaret(m_newCaret);
        } else {
            box.setBoxText(QString(lastGood));
            box.setCaret(m_restoreCaret);
        }
    } else if (m_depth == 4) {
        m_depth = 1;
    }
    m_depth = static_cast<Int>(m_depth - 1);
    if (m_depth == 0) lastGood = box.text();
    if (m_depth < 0) m_depth = 0;
}

template class EditGuard<qint16>;
template class EditGuard<qint32>;
