#include "app/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "shared/added_window.h"

// A window of its own, not a tool window: while a tool window is active, the shortcuts of the
// main window are looked for too.
HelpWindow::HelpWindow(const HelpFolder& folder, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quorvane Help"));
    resize(720, 640);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setOpenLinks(false);
    m_text->setHtml(helpText(folder));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    makeAddedWindow(this);
}
