/*
 * Shares helpers among the tests: they put files in place and read them back, answer dialogs and
 * menus from inside the event loop, and spell paths as messages show them. A step that goes wrong
 * is reported to GoogleTest from within the helper. An ASSERT there leaves only the helper, so the
 * calling test runs on unless it looks for the failure itself.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString closeModalDuring(const std::function<void()>& action) {
    QString seen;
    QTimer timer;
    timer.setInterval(10);
    // While action blocks in a dialog's own event loop, that loop still delivers these timeouts.
    // Later boxes are closed too, but only the first one's text is kept.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (seen.isEmpty()) seen = box->windowTitle() + QLatin1Char('|') + box->text();
        box->close();
    });
    timer.start();
    action();
    return seen;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

QString shotFile(const QString& name) {
    QString folder = qEnvironmentVariable("QUORVANE_SHOTS_DIR");
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

void pasteFromContextMenu(QLineEdit* box, const QString& clip) {
    QApplication::clipboard()->setText(clip);
    QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2),
                           box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // A shortcut may follow the label in the same text, so only the start is compared.
        if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
    }
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    menu->close();
}

FileError thrownFileError(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        return e;
    }
    ADD_FAILURE() << "no FileError was thrown";
    return FileError(QString(), 0, QString());
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString withFolder(QString text, const QString& placeholder, const QString& folder) {
    // The form with the slash goes first: had the bare placeholder been replaced before it, that
    // slash would stay unconverted on Windows.
    return text.replace(placeholder + u'/', shown(folder + u'/'))
        .replace(placeholder, shown(folder));
}
