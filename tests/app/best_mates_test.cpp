// The best mates and best mares windows opened from the main window, and a row opened back in it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "mating/sub_form.h"
#include "notes/breeder_notes.h"
#include "ranking/best_mates_window.h"
#include "ranking/ranking_model.h"
#include "shared/colours.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// Horse 1 with the given sex, sire, sire's sire and dam-sire; the rest as the fixture makes them.
QByteArray horse(int id, const QByteArray& sex, const QByteArray& sire, const QByteArray& siresSire,
                 const QByteArray& damSire) {
    TestRecord r = ownLineRecord(id);
    r.age = "6";
    r.sex = sex;
    r.sire = sire;
    r.siresSire = siresSire;
    r.damSire = damSire;
    return r.bytes();
}

// Each row is a stallion, his sire, his dam-sire and his sire's sire. DELTA's row therefore puts
// ECHO in chart text 4, ALPHA in text 7 and FOXTROT in text 6. Four rows give four candidates in
// an F6 ranking.
const QByteArray kSireList =
    "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
    "DELTA,ECHO,ALPHA,FOXTROT\r\n"
    "ECHO,ALPHA,BRAVO,CHARLIE\r\n"
    "O'HARA (IRE),DELTA,ECHO,BRAVO\r\n";

class BestMatesAppTest : public ::testing::Test {
protected:
    AppData data;
    std::unique_ptr<QTemporaryDir> settingsDir;
    StartedApp window;

    void start(const QByteArray& breeding) {
        // The ranking windows keep their filter in the settings: each test starts from empty ones.
        settingsDir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir->path());
        data.writeChef(exampleChefRows() << QStringLiteral("O'HARA,1,0,0,0,1"));
        data.writeSireList(kSireList);
        data.writeBreedingBytes(breeding);
        window = data.start();
        ASSERT_TRUE(window && window->started()) << data.startupMessage.toStdString();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    }

    // Presses the function key in the main window and returns the window it opened.
    BestMatesWindow* press(Qt::Key key) {
        // An earlier ranking may have taken the focus, so the main window is made active again
        // before each key.
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window->searchID(), key);
        for (auto* w : window->findChildren<BestMatesWindow*>())
            if (w->isVisible() && w->isActiveWindow()) return w;
        // Window activation can lag behind the key press, so a visible ranking is accepted when
        // none is active yet. With both rankings open this may be the other one; a test in that
        // state should find its window by object name.
        for (auto* w : window->findChildren<BestMatesWindow*>())
            if (w->isVisible()) return w;
        return nullptr;
    }

    // Nine texts: entries 0 to 7 are chart texts 2 to 9, and entry 8 is the age and sex line.
    QStringList chart() const {
        QStringList texts;
        for (int n = 2; n <= 9; ++n) texts << window->chartText(n);
        texts << window->ageSex()->text();
        return texts;
    }
    QStringList cells() const {
        QStringList texts;
        for (int i = 0; i < 45; ++i) texts << window->pt(i)->text();
        return texts;
    }
    // A row of a ranking and the source of its texts.
    struct OpenedRow {
        // Shared ownership keeps the texts readable even if the ranking moves on to another source
        // after the row was opened.
        std::shared_ptr<const RankingSource> source;
        RankingRow row;
    };

    // The row's texts as the main window's cells hold them.
    QStringList cellsOf(const OpenedRow& opened) const {
        QStringList texts;
        // The grid is worked out afresh from the chef file and the row's names, so it does not
        // depend on what the window shows. It has to supply the first 35 texts for the comparison
        // with cells() to come out even.
        for (const QString& cell :
             dosageGrid(readChefTable(data.paths.chefFile()), opened.source->line(opened.row)))
            texts << cell;
        for (int i = 0; i < 10; ++i) {
            // A cell's box cuts text to its maximum length, so the full figure from the source is
            // cut the same way before comparing.
            const int max = window->pt(35 + i)->maxLength();
            texts << opened.source->figures(opened.row)[i].left(max);
        }
        return texts;
    }

    // Selects the row of the stallion and presses Enter.
    OpenedRow openStallion(BestMatesWindow* mates, const QString& name) {
        const RankingModel* model = mates->model();
        int viewRow = -1;
        // Goes through view rows, as sorting and hiding decide which ranking row stands where;
        // shownRow() translates from one to the other.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->text(model->shownRow(r), RankColumn::Name) == name) viewRow = r;
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. If the name is missing, viewRow stays -1 and the lines below fall back to row 0.
        EXPECT_GE(viewRow, 0) << name.toStdString();
        mates->table()->setCurrentIndex(model->index(std::max(viewRow, 0), 0));
        QTest::keyClick(mates->table(), Qt::Key_Return);
        return {model->source(), model->shownRow(std::max(viewRow, 0))};
    }

    // Types the three names into "Hypo Mate" and presses Submit.
    void hypoMate(const QString& sire, const QString& damSire, const QString& damsDamSire) {
        window->HypoMate_Click();
        SubForm* sub = window->subForm();
        const QString names[3] = {sire, damSire, damsDamSire};
        for (int i = 0; i < 3; ++i) {
            // The form may still hold names from the previous case, so each box is emptied first.
            // The name is then typed key by key, which puts it through the box's own input rules
            // as a user's typing would be.
            sub->box(i)->setBoxText(QString());
            QTest::keyClicks(sub->box(i), names[i]);
        }
        sub->Submit_Click();
        sub->close();
    }
};

// Reaches the same mating by two routes, a row opened from the ranking and three names typed into
// the form, and expects the same chart and the same 45 cells from both.
TEST_F(BestMatesAppTest, AnOpenedRowShowsWhatHypoMateShowsForTheSameThreeNames) {
    // Mares whose sire is in the sire list with his sire as there, and names a box accepts.
    const struct {
        const char* stallion;
        QByteArray sire, siresSire, damSire;
    } cases[] = {
        {"DELTA", "ALPHA", "BRAVO", "ECHO"},
        {"ALPHA", "ECHO", "ALPHA", "DELTA"},
        {"ECHO", "DELTA", "ECHO", "UNKNOWN NAME"},
        {"O'HARA (IRE)", "ALPHA", "BRAVO", "O'HARA (IRE)"},
    };
    QByteArray breeding;
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        // Odd IDs are mares and even ones fillies, so both sexes are tried as the subject of F6.
        breeding += horse(id, id % 2 ? "Mare" : "Filly", c.sire, c.siresSire, c.damSire);
    }
    start(breeding);
    id = 0;
    for (const auto& c : cases) {
        ++id;
        const QString stallion = QString::fromLatin1(c.stallion);
        window->lookUp(id);
        BestMatesWindow* mates = press(Qt::Key_F6);
        ASSERT_NE(mates, nullptr);
        EXPECT_EQ(mates->idBox()->text(), QString::number(id));
        // One row for each stallion of the sire list; the mare's own sire is not left out, as with
        // mare 1 by ALPHA.
        ASSERT_EQ(mates->model()->rowCount(), 4);
        const OpenedRow row = openStallion(mates, stallion);
        // Kept now, because hypoMate() writes over the same chart and cells.
        const QStringList opened = chart();
        const QStringList openedCells = cells();
        EXPECT_EQ(opened[8], QStringLiteral(" New Foal"));
        EXPECT_EQ(window->chartBox(2)->palette().color(QPalette::Base), kPaleYellow);
        EXPECT_EQ(openedCells, cellsOf(row)) << c.stallion;

        // Typed in lower case, yet the chart must match the upper-case names of the opened row, so
        // the form has to raise them.
        hypoMate(stallion.toLower(), QString::fromLatin1(c.sire).toLower(),
                 QString::fromLatin1(c.damSire).toLower());
        EXPECT_EQ(chart(), opened) << c.stallion;
        EXPECT_EQ(cells(), openedCells) << c.stallion;
    }
}

// These names cannot be carried through the three-name form, so the expected chart is spelled out
// instead of being compared with hypoMate().
TEST_F(BestMatesAppTest, AMareOutsideTheSireListOrTheNameBoxesKeepsHerRecordsNames) {
    // Her sire is not in the sire list, or holds a letter a name box refuses.
    const struct {
        // The breeding file is Latin-1, where the byte C9 is a capital E with an acute accent; the
        // expected texts are decoded with fromLatin1() to match.
        QByteArray sire, siresSire, damSire;
    } cases[] = {
        {"ZULU", "CHARLIE", "ECHO"},
        {"ALPHA", "BRAVO", "CAF\xC9"},
        {"CAF\xC9", "ALPHA", "DELTA"},
    };
    QByteArray breeding;
    for (int i = 0; i < 3; ++i)
        breeding += horse(i + 1, "Mare", cases[i].sire, cases[i].siresSire, cases[i].damSire);
    start(breeding);
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        window->lookUp(i + 1);
        BestMatesWindow* mates = press(Qt::Key_F6);
        ASSERT_NE(mates, nullptr);
        const OpenedRow row = openStallion(mates, QStringLiteral("DELTA"));
        // Texts 3, 4, 6 and 7 come from DELTA's row of the sire list; texts 5, 8 and 9 are the
        // mare's sire, sire's sire and dam-sire from her own record. Text 2 is empty because a
        // foal has no name.
        const QStringList expected = {QString(),
                                      QStringLiteral("DELTA"),
                                      QStringLiteral("ECHO"),
                                      QString::fromLatin1(c.sire),
                                      QStringLiteral("FOXTROT"),
                                      QStringLiteral("ALPHA"),
                                      QString::fromLatin1(c.siresSire),
                                      QString::fromLatin1(c.damSire),
                                      QStringLiteral(" New Foal")};
        EXPECT_EQ(chart(), expected) << i;
        EXPECT_EQ(cells(), cellsOf(row)) << i;
    }
}

TEST_F(BestMatesAppTest, F7ListsTheMaresForTheStallionShownAndOpensOne) {
    start(horse(1, "Mare", "ALPHA", "BRAVO", "ECHO") + horse(2, "Colt", "DELTA", "ECHO", "ALPHA") +
          horse(3, "Filly", "ECHO", "ALPHA", "DELTA") +
          horse(4, "Horse", "ECHO", "ALPHA", "BRAVO"));
    window->lookUp(2);
    BestMatesWindow* mares = press(Qt::Key_F7);
    ASSERT_NE(mares, nullptr);
    // The rows are checked by their place in the file, not best first.
    mares->model()->sort(-1);
    ASSERT_EQ(mares->model()->rowCount(), 2);
    EXPECT_EQ(mares->model()->text(mares->model()->shownRow(1), RankColumn::Name),
              QStringLiteral("HORSE 3"));
    mares->table()->setCurrentIndex(mares->model()->index(1, 0));
    QTest::keyClick(mares->table(), Qt::Key_Return);
    const QStringList expected = {QString(),
                                  QStringLiteral("HORSE 2"),
                                  QStringLiteral("DELTA"),
                                  QStringLiteral("ECHO"),
                                  QStringLiteral("ECHO"),
                                  QStringLiteral("ALPHA"),
                                  QStringLiteral("ALPHA"),
                                  QStringLiteral("DELTA"),
                                  QStringLiteral(" New Foal")};
    EXPECT_EQ(chart(), expected);
    EXPECT_EQ(cells(), cellsOf({mares->model()->source(), mares->model()->shownRow(1)}));
}

TEST_F(BestMatesAppTest, MenuEntriesAndTheMissingHorseMessage) {
    start(horse(1, "Mare", "ALPHA", "BRAVO", "ECHO"));
    QStringList texts;
    for (QAction* action : window->actions())
        texts << action->text() + QLatin1Char(' ') + action->shortcut().toString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Best mates for this mare... F6")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Best mares for this stallion... F7")));

    window->lookUp(321);  // no such horse: the chart shows none
    QString box;
    BestMatesWindow* mates = nullptr;
    // The wrapper would catch a message box; the empty result shows that the ranking opens anyway
    // and reports the missing horse in its own label.
    box = closeModalDuring([&] { mates = press(Qt::Key_F6); });
    EXPECT_EQ(box, QString());
    ASSERT_NE(mates, nullptr);
    EXPECT_EQ(mates->messageLabel()->text(), QStringLiteral("no horse with ID 321"));

    // After a foal is shown, F6 asks for an ID instead of reusing the last lookup.
    window->lookUp(1);
    window->showMating({QStringLiteral("ALPHA"), {}, {}, {}, {}, {}, {}});
    mates = press(Qt::Key_F6);
    ASSERT_NE(mates, nullptr);
    EXPECT_EQ(mates->idBox()->text(), QString());
    EXPECT_EQ(mates->model()->rowCount(), 0);
}

}  // namespace

namespace {

// Right-clicks the view row of the ranking whose candidate column holds name; in the menu,
// triggers the entry called trigger (a dialog it opens gets dialogText and OK). Returns the
// menu's entries. Each step waits for the menu or the dialog to show; none outlives the call.
QStringList rightClick(BestMatesWindow* w, RankColumn column, const QString& name,
                       const QString& trigger, const QString& dialogText = QString()) {
    const RankingModel* model = w->model();
    int viewRow = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->text(model->shownRow(r), column) == name) viewRow = r;
    EXPECT_GE(viewRow, 0) << name.toStdString();
    QTimer dialogPoll;
    dialogPoll.setInterval(10);
    QObject::connect(&dialogPoll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            dialog->setTextValue(dialogText);
            dialog->accept();
        }
    });
    QStringList entries;
    bool menuShown = false;
    QTimer menuPoll;
    menuPoll.setInterval(10);
    QObject::connect(&menuPoll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menuShown) return;
        menuShown = true;
        for (QAction* action : menu->actions()) entries << action->text();
        dialogPoll.start();
        for (QAction* action : menu->actions())
            if (action->text() == trigger) action->trigger();
        menu->close();
    });
    menuPoll.start();
    const QRect at = w->table()->visualRect(model->index(std::max(viewRow, 0), 0));
    emit w->table()->customContextMenuRequested(at.center());
    EXPECT_TRUE(menuShown) << name.toStdString();
    return entries;
}

}  // namespace

// The breeder's marks from the main window's notes file in both rankings: a renamed mare's note
// as "was NAME", a mare and a stallion left out from a row's menu (written to the file at once and
// hidden), shown greyed with "Show left out", a stallion's note by name.
TEST_F(BestMatesAppTest, RowMenusMarkTheNotesFileAndTheRankingsFollow) {
    const QString notesFile = BreederNotes::fileIn(data.paths.dataDir);
    {
        BreederNotes notes(notesFile);
        HorseNote renamed;
        renamed.name = QStringLiteral("OLD NAME");
        renamed.leftOut = true;
        renamed.note = QStringLiteral("sold on");
        ASSERT_EQ(notes.setHorse(3, renamed), QString());
    }
    start(horse(1, "Mare", "ALPHA", "BRAVO", "ECHO") + horse(2, "Colt", "DELTA", "ECHO", "ALPHA") +
          horse(3, "Filly", "ECHO", "ALPHA", "DELTA"));
    window->lookUp(2);
    BestMatesWindow* mares = press(Qt::Key_F7);
    ASSERT_NE(mares, nullptr);
    // The rows are checked by their place in the file, not best first.
    mares->model()->sort(-1);
    const auto names = [](BestMatesWindow* w, RankColumn column) {
        QStringList texts;
        for (int r = 0; r < w->model()->rowCount(); ++r)
            texts << w->model()->text(w->model()->shownRow(r), column);
        return texts;
    };
    // The horse at ID 3 has another name now: her note says so and her mark does not hold.
    EXPECT_EQ(names(mares, RankColumn::Name), (QStringList{"HORSE 1", "HORSE 3"}));
    EXPECT_EQ(names(mares, RankColumn::Note), (QStringList{"", "was OLD NAME: sold on"}));

    EXPECT_EQ(rightClick(mares, RankColumn::Name, "HORSE 1", "Leave out"),
              (QStringList{"Leave out", "Must breed", "Note..."}));
    HorseNote note = BreederNotes::read(notesFile).horse(1);
    EXPECT_TRUE(note.leftOut);
    EXPECT_EQ(note.name, "HORSE 1");
    EXPECT_EQ(names(mares, RankColumn::Name), (QStringList{"HORSE 3"}));
    EXPECT_EQ(mares->countLabel()->text(), "1 of 1 mares");
    rightClick(mares, RankColumn::Name, "HORSE 3", "Must breed");
    EXPECT_TRUE(BreederNotes::read(notesFile).horse(3).mustBreed);
    EXPECT_EQ(BreederNotes::read(notesFile).horse(3).name, "HORSE 3");
    QTest::mouseClick(mares->showLeftOutBox(), Qt::LeftButton);
    EXPECT_EQ(names(mares, RankColumn::Name), (QStringList{"HORSE 1", "HORSE 3"}));
    EXPECT_EQ(mares->countLabel()->text(), "2 of 2 mares");
    EXPECT_EQ(mares->model()->data(mares->model()->index(0, 1), Qt::ForegroundRole).value<QColor>(),
              mares->table()->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(mares->model()->data(mares->model()->index(1, 1), Qt::ForegroundRole).isValid());

    // Best mates for the mare: a stallion of the sire list is marked by his name.
    window->lookUp(1);
    press(Qt::Key_F6);
    auto* mates = window->findChild<BestMatesWindow*>(QStringLiteral("BestMates"));
    ASSERT_NE(mates, nullptr);
    ASSERT_TRUE(mates->isVisible());
    mates->model()->sort(-1);  // in sire-list order
    EXPECT_EQ(mates->countLabel()->text(), "4 of 4 stallions");
    // After the notes' entries, the best mates of the mare's daughter by him.
    EXPECT_EQ(rightClick(mates, RankColumn::Sire, "DELTA", "Leave out"),
              (QStringList{"Leave out", "Note...", "",
                           "Best mates for her &daughter by this stallion...\tCtrl+D"}));
    EXPECT_TRUE(BreederNotes::read(notesFile).stallion("DELTA").leftOut);
    EXPECT_EQ(names(mates, RankColumn::Sire), (QStringList{"ALPHA", "ECHO", "O'HARA (IRE)"}));
    EXPECT_EQ(mates->countLabel()->text(), "3 of 3 stallions");
    rightClick(mates, RankColumn::Sire, "ECHO", "Note...", "  book full  ");
    EXPECT_EQ(BreederNotes::read(notesFile).stallion("ECHO").note, "book full");
    EXPECT_EQ(names(mates, RankColumn::Note), (QStringList{"", "book full", ""}));
    // Marked from the main window: the open ranking follows.
    QTest::mouseClick(mares->showLeftOutBox(), Qt::LeftButton);
    EXPECT_EQ(names(mares, RankColumn::Name), (QStringList{"HORSE 3"}));
    window->lookUp(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    for (QAction* action : window->actions())
        if (action->text() == "Leave out") action->trigger();
    EXPECT_FALSE(BreederNotes::read(notesFile).horse(1).leftOut);
    EXPECT_EQ(names(mares, RankColumn::Name), (QStringList{"HORSE 1", "HORSE 3"}));
    EXPECT_FALSE(mares->model()->data(mares->model()->index(0, 1), Qt::ForegroundRole).isValid());
    mares->grab().save(shotFile(QStringLiteral("quorvane-best-mares-notes.png")));
    mates->grab().save(shotFile(QStringLiteral("quorvane-best-mates-notes.png")));
}

namespace {

// F6 on a mare, Ctrl+D on a stallion's row, a row of the daughter's best mates opened: the main
// window shows the grand-foal as Hypo Mate does when the mate, the daughter's sire and the mare's
// sire are typed as sire, dam-sire and dam's dam-sire.
TEST_F(BestMatesAppTest, ADaughtersRowShowsWhatHypoMateShowsForHerMating) {
    start(horse(1, "Mare", "ALPHA", "BRAVO", "ECHO"));
    window->lookUp(1);
    BestMatesWindow* mates = press(Qt::Key_F6);
    ASSERT_NE(mates, nullptr);
    const RankingModel* model = mates->model();
    int viewRow = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->text(model->shownRow(r), RankColumn::Name) == QStringLiteral("ECHO"))
            viewRow = r;
    ASSERT_GE(viewRow, 0);
    mates->table()->setCurrentIndex(model->index(viewRow, 0));
    QTest::keyClick(mates->table(), Qt::Key_D, Qt::ControlModifier);
    BestMatesWindow* daughter =
        mates->findChild<BestMatesWindow*>(QStringLiteral("DaughterBestMates"));
    ASSERT_NE(daughter, nullptr);
    WAIT_UNTIL(daughter->isVisible());
    EXPECT_EQ(daughter->windowTitle(),
              QStringLiteral("Best mates for Daughter of ECHO and HORSE 1"));
    EXPECT_EQ(daughter->idBox()->text(), QString());
    ASSERT_EQ(daughter->model()->rowCount(), 4);

    const OpenedRow row = openStallion(daughter, QStringLiteral("DELTA"));
    const QStringList opened = chart();
    const QStringList openedCells = cells();
    // DELTA, his sire ECHO, the dam-sire ECHO, his sire's sire FOXTROT, his dam-sire ALPHA, ECHO's
    // sire ALPHA and the mare's sire ALPHA.
    EXPECT_EQ(opened, (QStringList{QString(), "DELTA", "ECHO", "ECHO", "FOXTROT", "ALPHA", "ALPHA",
                                   "ALPHA", " New Foal"}));
    EXPECT_EQ(openedCells, cellsOf(row));
    hypoMate(QStringLiteral("delta"), QStringLiteral("echo"), QStringLiteral("alpha"));
    EXPECT_EQ(chart(), opened);
    EXPECT_EQ(cells(), openedCells);
}

}  // namespace
