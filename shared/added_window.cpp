#include "shared/added_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

namespace {

const char kRememberedProperty[] = "quorvaneRememberedPlace";

// Closes the window on an Esc that no box of it took: a list of completions, a combo box's list, a
// menu or an item editor takes its own Esc first. (A shortcut would not do: it is looked for
// before the key reaches an open list of completions, and the main window's Esc shortcut would
// also match in a tool window of it.) Writes the window's size and place to the
// settings each time it is hidden (closing hides it) and, for a window still open, when the
// program ends.
class AddedWindowKeeper : public QObject {
public:
    explicit AddedWindowKeeper(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (m_window->isVisible()) save();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window) return false;
        if (event->type() == QEvent::Hide) save();
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape ||
                (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            // Claimed before the shortcuts are looked for, so that no Esc shortcut of the main
            // window (this window's parent) takes it; then it comes as a key press.
            if (event->type() == QEvent::KeyPress) m_window->close();
            key->accept();
            return true;
        }
        return false;
    }

private:
    void save() const {
        QSettings().setValue(windowGeometryKey(m_window->objectName()), m_window->saveGeometry());
        // From now on its place is the one the user last had.
        m_window->setProperty(kRememberedProperty, true);
    }

    QWidget* m_window;
};

}  // namespace

QString windowGeometryKey(const QString& objectName) {
    return QStringLiteral("windows/%1/geometry").arg(objectName);
}

void showForUser(QWidget* window) {
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->show();
    window->raise();
    window->activateWindow();
}

bool makeAddedWindow(QWidget* window) {
    // The Close keys are shortcuts of the window, so that they work in every box of it.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    if (!closeKeys.contains(ctrlW)) closeKeys.append(ctrlW);
    auto* close = new QShortcut(window);
    close->setKeys(closeKeys);
    close->setContext(Qt::WindowShortcut);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);

    const QByteArray kept =
        QSettings().value(windowGeometryKey(window->objectName())).toByteArray();
    // restoreGeometry also brings a place that no screen shows any more onto a screen.
    const bool restored = !kept.isEmpty() && window->restoreGeometry(kept);
    window->setProperty(kRememberedProperty, restored);
    new AddedWindowKeeper(window);
    return restored;
}

bool hasRememberedPlace(const QWidget* window) {
    return window->property(kRememberedProperty).toBool();
}
