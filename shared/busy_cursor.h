#pragma once

#include <QWidget>

// The hourglass on a window for the life of the object, restored on every way out of a long
// piece of work.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* window) : m_window(window) { m_window->setCursor(Qt::WaitCursor); }
    ~BusyCursor() { m_window->unsetCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QWidget* m_window;
};
