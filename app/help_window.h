#pragma once

#include <QWidget>

#include "shared/help_text.h"

class QTextBrowser;

// "Quorvane Help": every key and menu entry of the main window with what it does, the windows,
// the data folder in use and its files, and where the full guide is. Esc and Ctrl+W close it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const HelpFolder& folder, QWidget* parent = nullptr);

    QTextBrowser* text() const { return m_text; }

private:
    QTextBrowser* m_text = nullptr;
};
