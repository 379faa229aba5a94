#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include "app/picture_dialogs.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

// Clicks Save, as QFileDialog's own accept is not public.
void accept(QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); }

// Types path into the dialog's file-name box, as a user may, and waits until the dialog shows it
// as its choice. selectFile() is no substitute once the box has the keyboard: the dialog then
// keeps what the box holds (as it keeps what a user types) and only changes the folder.
bool typeFileName(QFileDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(name, nullptr) << "the dialog has no file-name box";
    if (!name) return false;
    name->setText(path);
    const bool shown = waitUntil(
        [&] { return name->text() == path && dialog->selectedFiles() == QStringList{path}; });
    EXPECT_TRUE(shown) << "the dialog shows " << dialog->selectedFiles().join(", ").toStdString();
    return shown;
}

class PictureMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own settings go to a temporary folder here.
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, data.dir.filePath("config"));
        data.writeAll();
        data.writeBreedingBytes(breedingRecord(1, "Mare") + breedingRecord(2, "Colt"));
        window = data.start();
        ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    }

    // Presses F10; the file dialog's proposal goes to proposed, and answer picks what to do.
    bool saveWithF10(QString* proposed, const std::function<void(QFileDialog*)>& answer) {
        // The function keys work in the active window.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
        return answerDuring<QFileDialog>([&] { QTest::keyClick(window.get(), Qt::Key_F10); },
                                         [&](QFileDialog* dialog) {
                                             *proposed = dialog->selectedFiles().value(0);
                                             answer(dialog);
                                         });
    }

    QColor horseBoxIn(const QString& path) {
        const QImage image(path);
        EXPECT_EQ(image.size(), kPictureSize) << path.toStdString();
        return image.pixelColor(pictureLayout(QSizeF(kPictureSize)).horseBox.center().toPoint());
    }

    AppData data;
    StartedApp window;
};

}  // namespace

TEST_F(PictureMenuTest, TheRightClickMenuHoldsBothEntries) {
    QStringList entries;
    for (const QAction* a : window->actions())
        entries << a->text() + " " + a->shortcut().toString();
    EXPECT_TRUE(entries.contains("Save picture... F10")) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains("Print... ")) << entries.join(", ").toStdString();
}

// The dialog proposes "ID NAME.png" in the folder of the last picture saved, and "New Foal SIRE x
// DAMSIRE.png" for a mating; the page is in the window's colours.
TEST_F(PictureMenuTest, SavePictureProposesANameAndRemembersTheFolder) {
    const QString first = data.dir.filePath("first");
    const QString second = data.dir.filePath("second");
    QDir().mkpath(first);
    QDir().mkpath(second);
    QSettings().setValue(kPictureFolderKey, first);

    window->lookUp(1);
    QString proposed;
    ASSERT_TRUE(saveWithF10(&proposed, [&](QFileDialog* dialog) {
        if (typeFileName(dialog, QDir(second).filePath("mare.png")))
            accept(dialog);
        else
            dialog->reject();
    }));
    EXPECT_EQ(proposed, QDir(first).filePath("1 Horse 1.png"));
    EXPECT_EQ(horseBoxIn(QDir(second).filePath("mare.png")), kFemalePink);

    window->showMating({"ALPHA", "", "DELTA", "", "", "", "ECHO"});
    ASSERT_TRUE(saveWithF10(&proposed, [](QFileDialog* dialog) { accept(dialog); }));
    EXPECT_EQ(proposed, QDir(second).filePath("New Foal ALPHA x DELTA.png"));
    EXPECT_EQ(horseBoxIn(proposed), kPaleYellow);
}

// Writing over a file is asked first; "No" leaves the file as it was.
TEST_F(PictureMenuTest, SavePictureAsksBeforeWritingOverAFile) {
    const QString folder = data.dir.filePath("pictures");
    QDir().mkpath(folder);
    QSettings().setValue(kPictureFolderKey, folder);
    const QString path = QDir(folder).filePath("2 Horse 2.png");
    writeFile(path, "not a picture");

    window->lookUp(2);
    QString proposed;
    QString question;
    ASSERT_TRUE(saveWithF10(&proposed, [&](QFileDialog* dialog) {
        question = closeModalDuring([&] { accept(dialog); });
        dialog->reject();
    }));
    EXPECT_EQ(proposed, path);
    EXPECT_TRUE(question.contains("already exists")) << question.toStdString();
    EXPECT_EQ(readFile(path), "not a picture");
}

// A folder that is gone is not proposed: the user's pictures folder is.
TEST_F(PictureMenuTest, AFolderThatIsGoneGivesThePicturesFolder) {
    QSettings().setValue(kPictureFolderKey, data.dir.filePath("gone"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    EXPECT_EQ(pictureFolder(), pictures.isEmpty() ? QDir::homePath() : pictures);
}

TEST_F(PictureMenuTest, PrintOpensThePrintDialog) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows' print dialog is the system's own, which no test can answer";
#endif
    QAction* print = nullptr;
    for (QAction* a : window->actions())
        if (a->text() == "Print...") print = a;
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(answerDuring<QPrintDialog>([&] { print->trigger(); },
                                           [](QPrintDialog* dialog) { dialog->reject(); }));
}
