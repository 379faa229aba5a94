/*
 * Drives RowTablePanel as a user would, with keys, mouse clicks and its buttons, and checks which
 * of the three callbacks it runs and in what order. Each callback writes a word to a shared log,
 * and the test compares the whole log at the end, so a missing, extra or misplaced call shows up.
 * The export callback can also throw, which checks that the panel turns a file error into a
 * message box. A second test covers the message line, which shows or hides itself according to its
 * text.
 */
#include "shared/row_table_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "shared/file_error.h"
#include "tests/test_support.h"

namespace {

// Two rows; the cells of column 1 can be edited.
struct PanelFixture {
    QWidget window;
    QStandardItemModel model{2, 2};
    // The log of callback runs, oldest first, filled by the functions that actions() hands out.
    std::vector<QString> done;

    PanelFixture() {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // The text tells the place: row 1, column 0 reads r1c0. The model takes ownership
                // of the item in setItem.
                auto* item = new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c));
                item->setEditable(c == 1);
                model.setItem(r, c, item);
            }
    }
    // The functions hold a pointer to this fixture, so it has to outlive the panel that gets them.
    RowTablePanel::Actions actions() {
        RowTablePanel::Actions a;
        a.open = [this] { done.push_back(QStringLiteral("open")); };
        a.copy = [this] { done.push_back(QStringLiteral("copy")); };
        a.writeCsv = [this](const QString& path) {
            // Logged before the throw, so a failed export leaves its line in the log too.
            done.push_back(QStringLiteral("write ") + path);
            if (path.endsWith(QStringLiteral("bad.csv")))
                throw FileError(path, 0, QStringLiteral("cannot be written"));
        };
        return a;
    }
    QString doneText() const {
        QStringList texts(done.begin(), done.end());
        return texts.join(u'|');
    }
};

}  // namespace

TEST(RowTablePanelTest, KeysDoubleClicksAndButtonsOpenCopyAndExport) {
    // A table made by the panel, and one the window made whose second column a double-click
    // edits.
    for (const bool own : {false, true}) {
        PanelFixture f;
        // Declared after the fixture and so destroyed before it, while the window, the model and
        // the log still exist.
        std::unique_ptr<RowTablePanel> panel;
        if (own) {
            auto* table = new QTableView(&f.window);
            table->setModel(&f.model);
            table->setEditTriggers(QAbstractItemView::DoubleClicked);
            panel = std::make_unique<RowTablePanel>(&f.window, table, f.actions());
        } else {
            panel = std::make_unique<RowTablePanel>(&f.window, QStringLiteral("rows"), &f.model,
                                                    f.actions());
            EXPECT_EQ(panel->table()->objectName(), QStringLiteral("rows"));
        }
        QTableView* table = panel->table();
        f.window.show();
        table->setCurrentIndex(f.model.index(0, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        for (int c : {0, 1}) {
            // visualRect answers in the coordinates of the viewport, so the clicks are sent there
            // and not to the table itself.
            const QPoint at = table->visualRect(f.model.index(1, c)).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            // Escape closes the editor of the cell, so that it does not take the input meant for
            // the next steps. With no editor open it adds nothing to the log.
            if (QWidget* editor = QApplication::focusWidget())  // an editor, if one opened
                QTest::keyClick(editor, Qt::Key_Escape);
        }
        QTest::mouseClick(panel->openButton(QStringLiteral("o"), QStringLiteral("&Open")),
                          Qt::LeftButton);
        QTest::mouseClick(panel->copyButton(QStringLiteral("c"), QStringLiteral("&Copy")),
                          Qt::LeftButton);
        panel->exportTo(QStringLiteral("/tmp/x/good.csv"));
        // The callback's exception must end inside exportTo and come out as a box, whose title and
        // text are returned joined by a bar.
        const QString box = closeModalDuring([&] { panel->exportTo(QStringLiteral("bad.csv")); });
        // The panel's own table opens on a double-click in both columns. In the window's table the
        // second column goes into editing instead, so its log has one "open" less: two before the
        // final "copy", not three. The single clicks before the double-clicks add nothing.
        EXPECT_EQ(f.doneText(), own ? QStringLiteral("open|copy|open|open|copy|write "
                                                     "/tmp/x/good.csv|write bad.csv")
                                    : QStringLiteral("open|copy|open|open|open|copy|write "
                                                     "/tmp/x/good.csv|write bad.csv"))
            << own;
        EXPECT_EQ(box,
                  QStringLiteral("File Error|") +
                      FileError(QStringLiteral("bad.csv"), 0, QStringLiteral("cannot be written"))
                          .message())
            << own;
    }
}

TEST(RowTablePanelTest, TheMessageLineShowsItsTextInDarkRedOrHides) {
    QWidget window;
    MessageLine line(&window);
    // A child counts as visible only while its window is shown, so without this the first check
    // would pass whatever the line does.
    window.show();
    EXPECT_EQ(line.objectName(), QStringLiteral("message"));
    EXPECT_FALSE(line.isVisible());
    line.say(QStringLiteral("no horse with ID 9"));
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.text(), QStringLiteral("no horse with ID 9"));
    EXPECT_EQ(line.palette().color(QPalette::WindowText), QColor(160, 0, 0));
    // An empty text hides the line again, so no separate call for clearing it is needed.
    line.say(QString());
    EXPECT_FALSE(line.isVisible());
}
