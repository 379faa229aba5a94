#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "app/picture_dialogs.h"
#include "tests/app/app_fixture.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

// Answers a box as the user who chose the file: Yes to writing over what stands there; the "File
// Error" box is read into errorBox ("<title>|<text>") and closed.
void answer(QMessageBox* box, QString* errorBox) {
    if (box->windowTitle() == QStringLiteral("File Error")) {
        *errorBox = box->windowTitle() + u'|' + box->text();
        box->close();
    } else if (box->text().contains(QStringLiteral("already exists"))) {
        box->button(QMessageBox::Yes)->click();
    } else {
        ADD_FAILURE() << "unexpected box: " << box->text().toStdString();
        box->close();
    }
}

// Presses F10 in window and answers what opens, as a user would: types path into the file
// dialog's name box and, once the dialog shows it as its choice, clicks Save; answers the boxes
// that follow. Returns "<title>|<text>" of the "File Error" box, or the empty text when none
// opened. A dialog that does not come to
// the state wanted within a minute is closed, so that the test fails rather than hangs.
QString saveWithF10To(QWidget* window, const QString& path) {
    QString errorBox;
    bool typed = false;
    bool saved = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool late = waited.elapsed() > 60000;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answer(box, &errorBox);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || late) {
                ADD_FAILURE() << "the file dialog shows "
                              << dialog->selectedFiles().join(", ").toStdString();
                dialog->reject();
            } else if (!typed) {
                name->setText(path);
                typed = true;
            } else if (!saved && dialog->selectedFiles() == QStringList{path}) {
                saved = true;
                // From the event loop, not from here: Save asks its question in a loop of its own.
                QMetaObject::invokeMethod(
                    dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); },
                    Qt::QueuedConnection);
            }
        }
    });
    poll.start();
    QTest::keyClick(window, Qt::Key_F10);
    return errorBox;
}

// Triggers "Print..." in window and answers what opens: in the print dialog, prints to the file
// path; answers the boxes that follow. Returns "<title>|<text>" of the "File Error" box, or the
// empty text when none opened.
QString printToFile(QWidget* window, const QString& path) {
    QAction* print = nullptr;
    for (QAction* a : window->actions())
        if (a->text() == QStringLiteral("Print...")) print = a;
    EXPECT_NE(print, nullptr) << "no Print... entry";
    if (!print) return QString();
    QString errorBox;
    bool printed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answer(box, &errorBox);
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            const int toFile =
                printers ? printers->findText(QStringLiteral("Print to File (PDF)")) : -1;
            if (toFile < 0 || !name) {
                ADD_FAILURE() << "the print dialog cannot print to a file";
                dialog->reject();
            } else if (!printed) {
                printed = true;
                printers->setCurrentIndex(toFile);
                name->setText(path);
                // From the event loop, not from here: Print asks its question in a loop of its own.
                QMetaObject::invokeMethod(
                    dialog, [dialog] { dialog->accept(); }, Qt::QueuedConnection);
            }
        }
    });
    poll.start();
    print->trigger();
    return errorBox;
}

// The program started on a data folder with settings of its own and horse 1, a mare, shown in
// the main window; call it through ASSERT_NO_FATAL_FAILURE.
void startOnMare(AppData& data, StartedApp& window) {
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, data.dir.filePath("config"));
    data.writeAll();
    data.writeBreedingBytes(breedingRecord(1, "Mare"));
    window = data.start();
    ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
    window->show();
    window->lookUp(1);
}

}  // namespace

// "Save picture..." to a FIFO, even when the user says to replace it: a "File Error" box names
// it, it stays a FIFO, nothing is written beside it, and its folder is not remembered as the
// pictures' folder.
TEST(PictureTargetTest, SavePictureWritesOnlyARegularFile) {
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "Windows has no FIFO to choose";
#else
    AppData data;
    StartedApp window;
    ASSERT_NO_FATAL_FAILURE(startOnMare(data, window));

    const QString first = data.dir.filePath("first");
    QDir().mkpath(first);
    QTemporaryDir out;
    // The names end in the picture's type, as the dialog would add ".png" to a name without one.
    const QStringList names = {QStringLiteral("fifo.png"), QStringLiteral("fifo.pdf")};
    for (const QString& name : names) {
        const QString fifo = out.filePath(name);
        ASSERT_TRUE(makeFifo(fifo)) << fifo.toStdString();
        QSettings().setValue(kPictureFolderKey, first);
        // The function keys work in the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
        const QString box = saveWithF10To(window.get(), fifo);
        EXPECT_EQ(box, QString("File Error|" + shown(fifo) +
                               ":\ncannot be written: it is not a regular file"))
            << name.toStdString();
        EXPECT_EQ(kindAt(fifo), QStringLiteral("fifo")) << name.toStdString();
        EXPECT_EQ(QSettings().value(kPictureFolderKey).toString(), first) << name.toStdString();
    }
    EXPECT_EQ(entriesOf(out.path()), (QStringList{"fifo.pdf", "fifo.png"}));
#endif
}

// "Print..." to a file where a device stands, which the print dialog lets through once the user
// says to write over it: a "File Error" box names it and it stays a device.
TEST(PictureTargetTest, PrintingToAFileWritesOnlyARegularFile) {
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "Windows' print dialog is the system's own, which no test can answer";
#else
    QTemporaryDir out;
    const QString device = out.filePath(QStringLiteral("printed.pdf"));
    if (!makeNullDevice(device)) GTEST_SKIP() << "only root can make a device";
    AppData data;
    StartedApp window;
    ASSERT_NO_FATAL_FAILURE(startOnMare(data, window));

    EXPECT_EQ(
        printToFile(window.get(), device),
        QString("File Error|" + shown(device) + ":\ncannot be written: it is not a regular file"));
    EXPECT_EQ(kindAt(device), QStringLiteral("character device"));
    EXPECT_EQ(entriesOf(out.path()), QStringList{QStringLiteral("printed.pdf")});
#endif
}
