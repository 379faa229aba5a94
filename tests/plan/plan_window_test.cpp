#include "plan/plan_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "notes/breeder_notes.h"
#include "plan/plan_table.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// A horse whose names other than those given are her own ("SS 1", ...), found in no table.
QByteArray horse(int id, const QByteArray& name, const QByteArray& sex, const QByteArray& sire,
                 const QByteArray& siresSire = "", const QByteArray& damSire = "") {
    TestRecord r = ownLineRecord(id);
    r.name = name;
    r.age = "4";
    r.sex = sex;
    r.sire = sire;
    if (!siresSire.isEmpty()) r.siresSire = siresSire;
    if (!damSire.isEmpty()) r.damSire = damSire;
    r.lastText = "x";
    return r.bytes();
}

// Four mares and a colt in chunk 0; three stallions in the sire list. With the classic band
// STAY and BALANCE fit the QUICK mares, SPEED fits no one (no stamina).
class PlanWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths = DataPaths{dir.path(), dir.path()};
        QDir().mkpath(paths.chunkDir());
        writeFile(paths.chunkFile(0), horse(1, "FIRST", "Mare", "QUICK") +
                                          horse(2, "TWO", "Colt", "QUICK") +
                                          horse(3, "SECOND", "Filly", "QUICK") +
                                          horse(4, "\xC9TOILE", "Mare", "SPEED", "SPEED", "SPEED") +
                                          horse(5, "THIRD", "Mare", "QUICK", "MID"));
        writeFile(paths.sireListFile(),
                  "STAY,MID,,SPEED\r\nSPEED,SPEED,SPEED,SPEED\r\nBALANCE,STAY,MID,QUICK\r\n");
        settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        window = std::make_unique<PlanWindow>(table, paths, shelf(), sireShelf(), notesNow());
        window->setOpenHandler([this](const AncestorNames& names) { opened.push_back(names); });
    }

    // A new window's stud book and notes, as the program gives them: read from the folder now.
    std::shared_ptr<StudBookShelf> shelf() const { return std::make_shared<StudBookShelf>(paths); }
    std::shared_ptr<SireListShelf> sireShelf() const {
        return std::make_shared<SireListShelf>(paths.sireListFile());
    }
    std::shared_ptr<BreederNotes> notesNow() const {
        return std::make_shared<BreederNotes>(
            BreederNotes::read(BreederNotes::fileIn(paths.dataDir)));
    }

    void addById(const QString& id) {
        window->mareIdBox()->setFocus();
        QTest::keyClicks(window->mareIdBox(), id);
        QTest::keyClick(window->mareIdBox(), Qt::Key_Return);
    }

    QString cell(int row, PlanColumn column) const {
        return window->model()
            ->data(window->model()->index(row, static_cast<int>(column)))
            .toString();
    }
    QStringList listed() const {
        QStringList texts;
        for (int i = 0; i < window->mareList()->count(); ++i)
            texts << window->mareList()->item(i)->text();
        return texts;
    }

    QTemporaryDir dir;
    DataPaths paths;
    QString settingsFile;
    const ChefTable table = {{"SPEED", {4, 0, 0, 0, 0}},
                             {"STAY", {0, 0, 0, 1, 0}},
                             {"MID", {0, 2, 2, 0, 0}},
                             {"QUICK", {2, 1, 0, 0, 0}}};
    std::unique_ptr<PlanWindow> window;
    std::vector<AncestorNames> opened;
};

TEST_F(PlanWindowTest, MyMaresAreKeptBetweenRuns) {
    addById("1");
    addById("2");  // a colt
    EXPECT_EQ(window->messageLabel()->text(), "ID 2 (TWO): sex \"Colt\" is not Mare or Filly");
    EXPECT_EQ(window->mareIdBox()->text(), "2");  // left for correction
    window->mareIdBox()->clear();
    addById("77");
    EXPECT_EQ(window->messageLabel()->text(), "ID 77: no horse has this ID");
    window->mareIdBox()->clear();
    addById("1");
    EXPECT_EQ(window->messageLabel()->text(), "ID 1 is already one of my mares");
    window->setShownHorse([] { return 3; });
    QTest::mouseClick(window->findChild<QPushButton*>("addShown"), Qt::LeftButton);
    window->setShownHorse([] { return 0; });
    window->addShownMare();
    EXPECT_EQ(window->messageLabel()->text(), "The main window shows no horse");
    addById("4");
    EXPECT_EQ(listed(), QStringList({"1  FIRST, 4yo Mare", "3  SECOND, 4yo Filly",
                                     QString::fromLatin1("4  \xC9TOILE, 4yo Mare")}));

    // Delete removes the selected mare; a new window reads the same list.
    window->mareList()->setCurrentRow(1);
    QTest::keyClick(window->mareList(), Qt::Key_Delete);
    EXPECT_EQ(window->mareIds(), (std::vector<qint32>{1, 4}));
    PlanWindow again(table, paths, shelf(), sireShelf(), notesNow());
    EXPECT_EQ(again.mareIds(), (std::vector<qint32>{1, 4}));
    EXPECT_EQ(again.mareList()->count(), 2);
}

// My mares, own bands and the stallions' books live in the data folder's notes, which the plan
// honours; a notes file that cannot be read refuses every change and stays as it was.
TEST_F(PlanWindowTest, MyMaresBandsAndBooksLiveInTheNotes) {
    addById("1");
    addById("3");
    window->rangeBox(0)->setText("1");
    window->keepBand();
    const QString notesFile = BreederNotes::fileIn(paths.dataDir);
    BreederNotes notes = BreederNotes::read(notesFile);
    EXPECT_EQ(notes.myMares(), (std::vector<qint32>{1, 3}));
    ASSERT_EQ(notes.bands().size(), 1u);
    EXPECT_EQ(bandSpec(notes.bands()[0]), bandSpec(window->currentBand(nullptr)));
    const QSettings settings(settingsFile, QSettings::IniFormat);
    EXPECT_FALSE(settings.contains("plan/mares"));
    EXPECT_FALSE(settings.contains("plan/bands"));

    // SECOND left out and a book of 0 for STAY, written by another hand: a new window plans with
    // them.
    HorseNote out;
    out.name = "SECOND";
    out.leftOut = true;
    out.note = "resting";
    ASSERT_EQ(notes.setHorse(3, out), "");
    ASSERT_EQ(notes.setBooks({{"STAY", 0}, {"GONE", 2}}), "");
    PlanWindow again(table, paths, shelf(), sireShelf(), notesNow());
    EXPECT_EQ(again.mareIds(), (std::vector<qint32>{1, 3}));
    EXPECT_EQ(again.booksLabel()->text(), "for the others; GONE 2 (not in the sire list), STAY 0");
    again.makePlan();
    ASSERT_EQ(again.model()->rowCount(), 2);
    EXPECT_EQ(again.model()->plan().rows[0].stallion(), "BALANCE");
    EXPECT_EQ(
        again.model()->data(again.model()->index(1, static_cast<int>(PlanColumn::Note))).toString(),
        "left out in the notes; resting");

    // A damaged notes file: named in the message line, each change refused, the file untouched.
    const QByteArray damaged = "{\"myMares\": [1,";
    writeFile(notesFile, damaged);
    PlanWindow broken(table, paths, shelf(), sireShelf(), notesNow());
    EXPECT_TRUE(broken.messageLabel()->text().contains(QDir::toNativeSeparators(notesFile)));
    broken.addMare(4);
    EXPECT_TRUE(broken.messageLabel()->text().startsWith("The notes are read-only"));
    EXPECT_TRUE(broken.mareIds().empty());
    EXPECT_EQ(broken.mareList()->count(), 0);
    EXPECT_EQ(readFile(notesFile), damaged);
}

// The right-click menu of a row: marks and pins go to the notes and the plan is made again.
TEST_F(PlanWindowTest, RowMenuMarksPinsAndLeavesOut) {
    addById("1");
    addById("3");
    window->makePlan();
    ASSERT_EQ(window->model()->rowCount(), 2);
    const auto trigger = [&](int row, const QString& text) {
        std::unique_ptr<QMenu> menu(window->rowMenu(row));
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString() << " in "
                      << texts.join('|').toStdString();
    };
    const QString notesFile = BreederNotes::fileIn(paths.dataDir);
    const QString first = cell(0, PlanColumn::Stallion);
    const QString other = first == "STAY" ? "BALANCE" : "STAY";
    ASSERT_EQ(cell(1, PlanColumn::Stallion), other);

    // SECOND pinned to her stallion, then FIRST left out: SECOND keeps hers by the pin.
    trigger(1, "Pin");
    EXPECT_EQ(BreederNotes::read(notesFile).horse(3).pin, other);
    EXPECT_EQ(BreederNotes::read(notesFile).horse(3).name, "SECOND");
    EXPECT_TRUE(window->model()->plan().rows[1].pinned);
    trigger(0, "Leave out");
    EXPECT_EQ(cell(0, PlanColumn::Note), "left out in the notes");
    window->grab().save(shotFile("quorvane-plan-notes.png"));
    EXPECT_EQ(cell(1, PlanColumn::Stallion), other);
    {
        std::unique_ptr<QMenu> menu(window->rowMenu(0));
        EXPECT_TRUE(menu->actions().at(0)->isChecked()) << "Leave out is ticked";
    }
    trigger(0, "Leave out");
    trigger(1, "Unpin");
    EXPECT_EQ(BreederNotes::read(notesFile).horse(3).pin, "");
    EXPECT_FALSE(window->model()->plan().rows[1].pinned);

    // The stallion of row 0 left out by name: no mare gets him.
    const QString stallion = cell(0, PlanColumn::Stallion);
    trigger(0, "Leave out " + stallion);
    EXPECT_TRUE(BreederNotes::read(notesFile).stallion(stallion).leftOut);
    for (int r = 0; r < 2; ++r) EXPECT_NE(cell(r, PlanColumn::Stallion), stallion) << r;
}

TEST_F(PlanWindowTest, PlansAndReplansForABookInTheTable) {
    for (const char* id : {"1", "3", "4"}) addById(id);
    window->targetBox()->setText("0.5");
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    ASSERT_EQ(window->model()->rowCount(), 3);
    EXPECT_EQ(window->messageLabel()->text(), "");
    QStringList stallions;
    for (int r = 0; r < 3; ++r) stallions << cell(r, PlanColumn::Stallion);
    // FIRST and SECOND share STAY and BALANCE; ÉTOILE has only speed: nothing fits her.
    EXPECT_EQ(stallions[0].isEmpty(), false);
    EXPECT_EQ(stallions[1].isEmpty(), false);
    EXPECT_NE(stallions[0], stallions[1]);
    EXPECT_EQ(cell(2, PlanColumn::Stallion), "");
    EXPECT_EQ(cell(2, PlanColumn::Note),
              "no mating with a stallion of the sire list is inside the band (Classic: DI 4.00 or "
              "less)");
    for (int r = 0; r < 2; ++r) {
        const PlanRow& row = window->model()->plan().rows[static_cast<size_t>(r)];
        EXPECT_EQ(cell(r, PlanColumn::Cost), exactText(std::abs(*row.foal.exact().cd - 0.5)));
        EXPECT_EQ(cell(r, PlanColumn::DI), row.source->figures(row.foal)[7].trimmed());
        EXPECT_EQ(cell(r, PlanColumn::Book), "1");
    }

    // STAY's book of 2 in the table: the plan is made again and both QUICK mares may go to him
    // when he is the cheaper; the limit shows beside the book box.
    const int stayRow = stallions.indexOf("STAY");
    ASSERT_GE(stayRow, 0);
    const QModelIndex book = window->model()->index(stayRow, static_cast<int>(PlanColumn::Book));
    ASSERT_TRUE(window->model()->flags(book) & Qt::ItemIsEditable);
    window->table()->setCurrentIndex(book);
    window->table()->edit(book);
    auto* editor = window->table()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "2");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit queued, and the window plans again queued after it.
    WAIT_UNTIL(window->booksLabel()->text() == "for the others; STAY 2");
    const Plan& plan = window->model()->plan();
    for (int r = 0; r < 2; ++r) {
        if (plan.rows[static_cast<size_t>(r)].stallion() == "STAY")
            EXPECT_EQ(cell(r, PlanColumn::Book), "2");
    }
    // A book of 0 for every stallion: nobody is planned, with the reason.
    window->bookBox()->setValue(0);
    QTest::mouseClick(window->findChild<QPushButton*>("resetBooks"), Qt::LeftButton);
    EXPECT_EQ(cell(0, PlanColumn::Stallion), "");
    EXPECT_EQ(cell(0, PlanColumn::Note),
              "the 2 stallions whose matings fit have a book limit of 0");
}

TEST_F(PlanWindowTest, BandsFromPresetsAndOwnKept) {
    addById("1");
    window->bandBox()->setCurrentIndex(1);
    emit window->bandBox()->activated(1);
    QStringList ranges;
    for (int i = 0; i < 4; ++i) ranges << window->rangeBox(i)->text();
    EXPECT_EQ(ranges, QStringList({"", "4", "", "1.25"}));

    // A lower end above the upper end: a message, nothing planned.
    window->rangeBox(0)->setFocus();
    QTest::keyClicks(window->rangeBox(0), "4.5");
    EXPECT_EQ(window->bandBox()->currentText(), "Own band (not kept)");
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    EXPECT_EQ(window->messageLabel()->text(),
              "Band DI: the lower end 4.5 is above the upper end 4: nothing planned");
    EXPECT_EQ(window->model()->rowCount(), 0);
    window->rangeBox(0)->clear();
    QTest::keyClicks(window->rangeBox(0), "abc");
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    EXPECT_EQ(window->messageLabel()->text(), "DI from: \"abc\" is not a number: nothing planned");

    // An own band is kept, offered by its caption in the next window, and forgotten.
    window->rangeBox(0)->setText("1");
    window->rangeBox(3)->clear();
    QTest::keyClicks(window->rangeBox(0), "");  // the text is set; the box follows on edit
    emit window->rangeBox(0)->textEdited(window->rangeBox(0)->text());
    QTest::mouseClick(window->findChild<QPushButton*>("keepBand"), Qt::LeftButton);
    EXPECT_EQ(window->bandBox()->currentText(), "DI 1.00 to 4.00");
    PlanWindow again(table, paths, shelf(), sireShelf(), notesNow());
    ASSERT_EQ(again.bandBox()->count(), 4);
    EXPECT_EQ(again.bandBox()->itemText(2), "DI 1.00 to 4.00");
    again.bandBox()->setCurrentIndex(2);
    emit again.bandBox()->activated(2);
    EXPECT_EQ(again.rangeBox(0)->text(), "1");
    QTest::mouseClick(again.findChild<QPushButton*>("forgetBand"), Qt::LeftButton);
    EXPECT_EQ(again.bandBox()->count(), 3);
    EXPECT_EQ(PlanWindow(table, paths, shelf(), sireShelf(), notesNow()).bandBox()->count(), 3);
}

TEST_F(PlanWindowTest, OpensCopiesAndExports) {
    addById("4");
    addById("1");
    window->duplicatesBox()->setChecked(true);
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    ASSERT_EQ(window->model()->rowCount(), 2);
    const PlanRow& planned = window->model()->plan().rows[1];
    ASSERT_TRUE(planned.planned());

    // Enter on a planned row opens its foal; on a mare without a stallion it does nothing.
    window->table()->setFocus();
    window->table()->selectRow(0);
    QTest::keyClick(window->table(), Qt::Key_Return);
    EXPECT_TRUE(opened.empty());
    window->table()->selectRow(1);
    QTest::keyClick(window->table(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], planned.line());
    EXPECT_EQ(opened[0][0], planned.stallion());
    EXPECT_EQ(opened[0][2], "QUICK");  // her sire is the foal's dam-sire

    QTest::keyClick(window->table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 3);  // heading, the row, the final line end
    EXPECT_EQ(lines[0],
              "ID\tMare\tStallion\tBook\tB\tI\tC\tS\tP\tTotal\tCD\tDI\tSpeed\tStamina\t"
              "Duplicates\t|CD - target|\tNote");
    EXPECT_TRUE(lines[1].startsWith("1\tFIRST\t" + planned.stallion() + "\t1\t"))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], "");

    const QString path = dir.filePath("plan.csv");
    window->exportCsv(path);
    const QByteArray bytes = readFile(path);
    const QList<QByteArray> rows = bytes.split('\n');
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0],
              "mareId,mare,stallion,sire,siresSire,damSire,siresSiresSire,siresDamSire,"
              "damSiresSire,damsDamSire,B,I,C,S,P,total,cd,di,speed,stamina,diExact,cdExact,"
              "duplicates,cost,reason\r");
    // Her name, read as Latin-1, is written as UTF-8; she has no stallion: empty columns.
    EXPECT_TRUE(rows[1].startsWith("4,\xC3\x89TOILE,,,,,,,,,,,,,,,,,,,,,,,no mating"))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("1,FIRST," + planned.stallion().toLatin1() + ","))
        << rows[2].toStdString();
    EXPECT_EQ(rows[3], "");
    // A file that cannot be written: a message box names it.
    const QString bad = dir.filePath("missing/plan.csv");
    const QString box = closeModalDuring([&] { window->exportCsv(bad); });
    EXPECT_TRUE(box.startsWith("File Error|")) << box.toStdString();
    EXPECT_TRUE(box.contains(shown(bad))) << box.toStdString();
}

// Renders the window with a plan, for a look by eye (QUORVANE_SHOTS_DIR names the folder).
TEST_F(PlanWindowTest, Renders) {
    for (const char* id : {"1", "3", "4", "5"}) addById(id);
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    QTemporaryDir temporary;
    QString shots = qEnvironmentVariable("QUORVANE_SHOTS_DIR");
    if (shots.isEmpty()) shots = temporary.path();
    QDir().mkpath(shots);
    const QImage image = window->grab().toImage();
    ASSERT_TRUE(image.save(shots + "/plan_window.png"));
    EXPECT_EQ(image.size(), window->size() * image.devicePixelRatio());
    // Every column heading shows whole.
    for (int c = 0; c < window->model()->columnCount(); ++c)
        EXPECT_GE(window->table()->columnWidth(c),
                  window->table()->horizontalHeader()->sectionSizeHint(c) - 1)
            << c;
}

// A target CD no mating can have is refused in the message line, as other bad values are.
TEST_F(PlanWindowTest, ATargetOutsideTheCdRangeIsRefused) {
    addById("1");
    const struct {
        const char* target;
        const char* message;
    } cases[] = {
        {"3", "the target CD 3 is outside -2 to 2: nothing planned"},
        {"-2.5", "the target CD -2.5 is outside -2 to 2: nothing planned"},
        {"1e10", "the target CD 1e+10 is outside -2 to 2: nothing planned"},
        {"2", ""},
        {"-2", ""},
    };
    for (const auto& c : cases) {
        window->targetBox()->setText(c.target);
        QTest::mouseClick(window->planButton(), Qt::LeftButton);
        EXPECT_EQ(window->messageLabel()->text(), c.message) << c.target;
        EXPECT_EQ(window->model()->rowCount(), *c.message ? 0 : 1) << c.target;
    }
}

// A byte-order mark that the readers passed over is told in the message line; the plan is made
// as without it.
TEST_F(PlanWindowTest, AByteOrderMarkIsToldInTheMessageLine) {
    addById("1");
    window->makePlan();
    const QString stallion = cell(0, PlanColumn::Stallion);
    ASSERT_FALSE(stallion.isEmpty());
    writeFile(paths.sireListFile(),
              "\xEF\xBB\xBF"
              "STAY,MID,,SPEED\r\nSPEED,SPEED,SPEED,SPEED\r\n"
              "BALANCE,STAY,MID,QUICK\r\n");
    ChefTable marked = table;
    marked.skippedByteOrderMark = true;
    PlanWindow again(marked, paths, shelf(), sireShelf(), notesNow());
    again.makePlan();
    EXPECT_EQ(again.messageLabel()->text(),
              shown(paths.chefFile()) +
                  ":\na UTF-8 byte-order mark at the start of the file was skipped\n" +
                  shown(paths.sireListFile()) +
                  ":\na UTF-8 byte-order mark at the start of the file was skipped");
    ASSERT_EQ(again.model()->rowCount(), 1);
    EXPECT_EQ(again.model()->plan().rows[0].stallion(), stallion);
}

}  // namespace

// FIRST's foals by STAYER (by STAY, out of a mare by STAY, STAY his sire's sire) and by STAY (IRE)
// have the same figures; her daughter by STAY (IRE) has STAY twice, and the mates QUICKSON (by a
// dam-sire QUICK) fits only her: the box takes STAY (IRE).
TEST_F(PlanWindowTest, PreferringDaughtersBreaksATieOfCosts) {
    writeFile(paths.sireListFile(),
              "STAYER,STAY,STAY,STAY\r\nSTAY (IRE),,,\r\nQUICKSON,,QUICK,\r\n");
    addById("1");
    EXPECT_EQ(window->daughtersBox()->text(), "Prefer stallions whose &daughters breed on");
    EXPECT_FALSE(window->daughtersBox()->isChecked());
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    ASSERT_EQ(window->model()->rowCount(), 1);
    const double cost = window->model()->plan().totalCost;
    window->daughtersBox()->setChecked(true);
    QTest::mouseClick(window->planButton(), Qt::LeftButton);
    ASSERT_EQ(window->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, PlanColumn::Stallion), "STAY (IRE)");
    EXPECT_EQ(window->model()->plan().totalCost, cost);
}
