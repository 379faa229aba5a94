/*
 * Catches the copy and Enter keys of a view through an event filter and calls the given functions
 * in their place. Those key presses end here; all other events go on to the view. The view owns
 * the filter as its parent.
 */
#include "shared/table_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

TableKeys::TableKeys(QAbstractItemView* view, std::function<void()> open,
                     std::function<void()> copy)
    : QObject(view), m_open(std::move(open)), m_copy(std::move(copy)) {
    view->installEventFilter(this);
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            m_copy();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_open();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
