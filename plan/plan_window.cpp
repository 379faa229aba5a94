/*
 * Builds the breeding plan window and carries the breeder's actions between its widgets, the plan
 * model and the table. The constructor creates the widgets first and then fills them; createTable
 * must come before anything that may call showMessage, because it sets up the message line. An
 * edit of mares, bands or books goes to the model first, and the widgets follow only when no
 * refusal comes back. makePlan gathers the choices, lets the model plan and puts the result in the
 * table; m_planned remembers whether a plan is shown, so that later changes of notes or books can
 * make it again.
 */
#include "plan/plan_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "notes/breeder_notes.h"
#include "notes/note_menu.h"
#include "plan/plan_model.h"
#include "plan/plan_table.h"
#include "ranking/band_editor.h"
#include "ranking/ranking_table.h"
#include "shared/added_window.h"
#include "shared/busy_cursor.h"
#include "shared/row_table.h"
#include "shared/row_table_panel.h"

namespace {

// In the order of the band editor's ends 0 to 3: createChoices puts caption i in front of end(i),
// so a reordering here would label the boxes wrongly.
const char* const kRangeCaptions[4] = {"DI from", "DI to", "CD from", "CD to"};

}  // namespace

// The window and the model share one notes object. Members are initialised in the order of their
// declaration, so m_notes must be declared before m_plans, whose initialiser moves the parameter
// away.
PlanWindow::PlanWindow(const ChefTable& table, DataPaths paths,
                       std::shared_ptr<StudBookShelf> books, std::shared_ptr<SireListShelf> sires,
                       std::shared_ptr<BreederNotes> notes, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_notes(notes),
      m_plans(table, paths, std::move(books), std::move(sires), std::move(notes)) {
    setObjectName(QStringLiteral("BreedingPlan"));
    setWindowTitle(tr("Breeding plan"));
    // The table model has to exist before createTable, which hands it to the view.
    m_model = new PlanModel(this);
    // Queued: the plan is made again once the table has closed its editor.
    connect(m_model, &PlanModel::bookChanged, this, &PlanWindow::stallionBook_Change,
            Qt::QueuedConnection);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(createMares(), 1);
    top->addWidget(createChoices(), 2);
    layout->addLayout(top);
    createTable();
    resize(1120, 640);

    // From here on the widgets are filled, which needs the band editor and the books label from
    // createChoices and the message line from createTable.
    m_band->setOwnBands(m_plans.ownBands());
    m_band->show(classicBand());
    loadMares();
    showBooks();
    if (m_notes->readOnly()) showMessage(m_notes->problem()->message());
    makeAddedWindow(this);
}

PlanWindow::~PlanWindow() = default;

QWidget* PlanWindow::createMares() {
    auto* group = new QGroupBox(tr("My mares"), this);
    auto* layout = new QVBoxLayout(group);
    m_mareList = new QListWidget(group);
    m_mareList->setObjectName(QStringLiteral("mareList"));
    m_mareList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets eventFilter see the list's key presses, so that Delete removes the selected mares.
    m_mareList->installEventFilter(this);
    layout->addWidget(m_mareList);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("&ID:"), group);
    m_mareIdBox = new QLineEdit(group);
    m_mareIdBox->setObjectName(QStringLiteral("mareId"));
    m_mareIdBox->setValidator(
        new QIntValidator(1, std::numeric_limits<qint32>::max(), m_mareIdBox));
    label->setBuddy(m_mareIdBox);
    auto* add = new QPushButton(tr("&Add"), group);
    add->setObjectName(QStringLiteral("addMare"));
    row->addWidget(label);
    row->addWidget(m_mareIdBox, 1);
    row->addWidget(add);
    layout->addLayout(row);
    // Serves both the button and the Return key. A click does not ask the validator, so the text
    // may be empty or unfinished here; toInt then gives 0 for what is no number, and nothing is
    // added.
    const auto addTyped = [this] {
        const qint32 id = m_mareIdBox->text().toInt();
        if (id > 0) addMare(id);
    };
    connect(add, &QPushButton::clicked, this, addTyped);
    connect(m_mareIdBox, &QLineEdit::returnPressed, this, addTyped);

    auto* buttons = new QHBoxLayout;
    auto* shown = new QPushButton(tr("Add &shown mare"), group);
    shown->setObjectName(QStringLiteral("addShown"));
    auto* remove = new QPushButton(tr("&Remove"), group);
    remove->setObjectName(QStringLiteral("removeMare"));
    buttons->addWidget(shown);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    connect(shown, &QPushButton::clicked, this, &PlanWindow::addShownMare);
    connect(remove, &QPushButton::clicked, this, &PlanWindow::removeSelectedMares);
    return group;
}

QWidget* PlanWindow::createChoices() {
    auto* group = new QGroupBox(tr("Plan"), this);
    auto* form = new QFormLayout(group);

    BandEditor::Options options;
    options.choiceName = QStringLiteral("band");
    options.ownCaption = tr("Own band (not kept)");
    options.placeholder = tr("open");
    options.boxWidth = 70;
    m_band = new BandEditor(this, options);
    m_bandBox = m_band->choice();
    form->addRow(tr("&Band:"), m_bandBox);

    auto* ranges = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        ranges->addWidget(new QLabel(tr(kRangeCaptions[i]), group));
        ranges->addWidget(m_band->end(i));
    }
    auto* keep = new QPushButton(tr("&Keep band"), group);
    keep->setObjectName(QStringLiteral("keepBand"));
    auto* forget = new QPushButton(tr("&Forget band"), group);
    forget->setObjectName(QStringLiteral("forgetBand"));
    connect(keep, &QPushButton::clicked, this, &PlanWindow::keepBand);
    connect(forget, &QPushButton::clicked, this, &PlanWindow::forgetBand);
    ranges->addWidget(keep);
    ranges->addWidget(forget);
    ranges->addStretch();
    form->addRow(new QLabel(tr("Range:"), group), ranges);

    // The box takes any text; makePlan checks whether it is a number and the request's own check
    // looks at its range. The starting value equals the default of PlanRequest.
    m_targetBox = new QLineEdit(QStringLiteral("0.50"), group);
    m_targetBox->setObjectName(QStringLiteral("targetCd"));
    m_targetBox->setMaximumWidth(70);
    form->addRow(tr("&Target CD:"), m_targetBox);

    auto* books = new QHBoxLayout;
    m_bookBox = new QSpinBox(group);
    m_bookBox->setObjectName(QStringLiteral("book"));
    // The lower end rules out negative limits. With 0, only stallions that have a limit of their
    // own can be given mares.
    m_bookBox->setRange(0, 999);
    m_bookBox->setValue(1);
    m_booksLabel = new QLabel(group);
    m_booksLabel->setObjectName(QStringLiteral("stallionBooks"));
    auto* resetBooks = new QPushButton(tr("Reset stallions' books"), group);
    resetBooks->setObjectName(QStringLiteral("resetBooks"));
    // The plan is made again only if one is shown; before that, a reset just changes the kept
    // limits and the label.
    connect(resetBooks, &QPushButton::clicked, this, [this] {
        if (!noteChanged(m_plans.resetStallionBooks())) return;
        showBooks();
        if (m_planned) makePlan();
    });
    books->addWidget(m_bookBox);
    books->addWidget(m_booksLabel, 1);
    books->addWidget(resetBooks);
    auto* bookLabel = new QLabel(tr("Book &limit:"), group);
    bookLabel->setBuddy(m_bookBox);
    form->addRow(bookLabel, books);

    m_duplicatesBox = new QCheckBox(tr("&No duplicate closer than 3x3"), group);
    m_duplicatesBox->setObjectName(QStringLiteral("noCloseDuplicates"));
    form->addRow(QString(), m_duplicatesBox);
    m_daughtersBox = new QCheckBox(tr("Prefer stallions whose &daughters breed on"), group);
    m_daughtersBox->setObjectName(QStringLiteral("preferDaughters"));
    m_daughtersBox->setToolTip(
        tr("Among stallions that give a mare equal costs, take the one whose daughter by him has "
           "more mates in the sire list inside the band"));
    form->addRow(QString(), m_daughtersBox);

    m_planButton = new QPushButton(tr("Make &plan"), group);
    m_planButton->setObjectName(QStringLiteral("makePlan"));
    m_planButton->setDefault(true);
    connect(m_planButton, &QPushButton::clicked, this, &PlanWindow::makePlan);
    form->addRow(QString(), m_planButton);
    return group;
}

void PlanWindow::createTable() {
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("planTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts by double click or the edit key, and only in the Book column, the one the
    // table model makes editable.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // While a Book cell is edited its editor has the keys, not the table.
    RowTablePanel::Actions actions;
    actions.open = [this] { openCurrent(); };
    actions.copy = [this] { copySelection(); };
    actions.writeCsv = [this](const QString& path) { writeTextFile(path, m_model->csv()); };
    actions.exportTitle = tr("Export the plan");
    actions.exportName = [] { return QStringLiteral("plan.csv"); };
    m_panel = new RowTablePanel(this, m_table, std::move(actions));
    // showMessage writes to this line, so no message can be shown before this point.
    m_message = m_panel->messageLine();
    layout()->addWidget(m_message);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, which indexAt expects; for the same reason it is
    // the viewport, not the table, that maps it to the screen.
    connect(m_table, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_table->indexAt(at);
        if (!index.isValid()) return;
        // The menu is a child of the window and would stay until the window goes; the unique_ptr
        // deletes it as soon as exec returns.
        std::unique_ptr<QMenu> menu(rowMenu(index.row()));
        menu->exec(m_table->viewport()->mapToGlobal(at));
    });
    layout()->addWidget(m_table);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_panel->openButton(QStringLiteral("open"), tr("&Open")));
    buttons->addWidget(m_panel->copyButton(QStringLiteral("copy"), tr("&Copy")));
    buttons->addWidget(m_panel->exportButton(QStringLiteral("exportCsv"), tr("&Export CSV...")));
    buttons->addStretch();
    // layout() returns a plain QLayout, which has no addLayout; the cast holds because the
    // constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
}

QLineEdit* PlanWindow::rangeBox(int which) const { return m_band->end(which); }

void PlanWindow::setShownHorse(std::function<qint32()> shownId) { m_shownId = std::move(shownId); }

// Fills the list from the kept IDs rather than from the records found, so that row n of the list
// is place n in the model, which removeSelectedMares relies on. If the IDs are 12 and 7 and only 7
// is found, the rows are the bare "12" and then the full text of 7.
void PlanWindow::loadMares() {
    m_plans.reloadMares();
    m_mareList->clear();
    MareLookup lookup;
    {
        // The inner block ends the busy cursor once the stud book has been searched, before the
        // list is filled.
        BusyCursor busy(this);
        lookup = m_plans.lookUp(m_plans.mareIds());
    }
    for (const qint32 id : m_plans.mareIds()) {
        const auto found = std::find_if(lookup.mares.begin(), lookup.mares.end(),
                                        [id](const BreedingRecord& r) { return r.id == id; });
        m_mareList->addItem(
            BreedingPlanModel::mareText(id, found == lookup.mares.end() ? nullptr : &*found));
    }
    if (!lookup.problems.isEmpty()) showMessage(lookup.problems.join(QLatin1Char('\n')));
}

// True means the notes took the change and the caller may update its widgets; otherwise the reason
// has already been shown.
bool PlanWindow::noteChanged(const QString& error) {
    if (error.isEmpty()) return true;
    showMessage(error);
    return false;
}

void PlanWindow::addMare(qint32 id) {
    QString error;
    QString text;
    {
        BusyCursor busy(this);
        text = m_plans.addMare(id, &error);
    }
    // Called on success too: the empty text then takes the place of an earlier refusal.
    showMessage(error);
    if (!error.isEmpty()) return;
    // Appended at the end, as the model does with the ID, so rows and places keep matching.
    m_mareList->addItem(text);
    m_mareIdBox->clear();
}

void PlanWindow::addShownMare() {
    // Without a callback from setShownHorse the ID counts as 0, the same as no horse shown.
    const qint32 id = m_shownId ? m_shownId() : 0;
    if (id <= 0) {
        showMessage(tr("The main window shows no horse"));
        return;
    }
    addMare(id);
}

void PlanWindow::removeSelectedMares() {
    std::vector<int> rows;
    for (const QListWidgetItem* item : m_mareList->selectedItems())
        rows.push_back(m_mareList->row(item));
    if (rows.empty()) return;
    // removeMares sorts its own copy of the rows, so they are still in the order of the selection
    // afterwards and are sorted again below.
    if (!noteChanged(m_plans.removeMares(rows))) return;
    // The highest row goes first, so the numbers of the remaining ones stay right. takeItem gives
    // up ownership of the item, hence the delete.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows) delete m_mareList->takeItem(row);
}

// error may be null. The band is returned even when its text has a problem, so a caller must look
// at error before using it.
Band PlanWindow::currentBand(QString* error) const {
    const BandParse parsed = m_band->band();
    if (error) *error = parsed.error;
    return parsed.band;
}

void PlanWindow::keepBand() {
    QString error;
    const Band band = currentBand(&error);
    if (!error.isEmpty()) {
        showMessage(error);
        return;
    }
    if (!noteChanged(m_plans.keepBand(band))) return;
    // The editor gets the whole list again after each change, because forgetBand uses the editor's
    // index as the index into the model's own bands.
    m_band->setOwnBands(m_plans.ownBands());
}

void PlanWindow::forgetBand() {
    // Below 0 when the band shown is not one of the own bands; there is nothing to forget then.
    const int own = m_band->ownShown();
    if (own < 0) return;
    if (!noteChanged(m_plans.forgetBand(own))) return;
    m_band->setOwnBands(m_plans.ownBands());
}

// Reached from an edited Book cell. If the notes refuse, the table keeps showing the old limit, as
// it takes new limits only with a new plan. No check of m_planned is needed, since a cell can be
// edited only while a plan has rows.
void PlanWindow::stallionBook_Change(const QString& stallion, int limit) {
    if (!noteChanged(m_plans.setStallionBook(stallion, limit))) return;
    showBooks();
    makePlan();
}

void PlanWindow::showBooks() { m_booksLabel->setText(m_plans.booksText()); }

void PlanWindow::makePlan() {
    PlanRequest request;
    QString error;
    request.band = currentBand(&error);
    bool ok = false;
    request.targetCd = m_targetBox->text().trimmed().toDouble(&ok);
    // A problem with the band is named before one with the target, and either of them keeps the
    // model from being asked at all.
    if (error.isEmpty() && !ok)
        error = tr("Target CD: \"%1\" is not a number").arg(m_targetBox->text().trimmed());
    request.books.standard = m_bookBox->value();
    // Needed for the failing path below, where the table gets these books; the model sets the
    // limits by stallion itself when it plans.
    request.books.byStallion = m_plans.stallionBooks();
    request.noCloseDuplicates = m_duplicatesBox->isChecked();
    request.preferDaughters = m_daughtersBox->isChecked();
    BreedingPlanModel::Made made;
    if (error.isEmpty()) {
        BusyCursor busy(this);
        made = m_plans.makePlan(request);
        error = made.error;
    }
    if (!error.isEmpty()) {
        // The old plan is taken away, since it would no longer fit the choices on screen. With
        // m_planned false, a change of notes or a reset of the books does not try again until a
        // plan succeeds.
        m_model->setPlan(Plan(), request.books);
        m_planned = false;
        showMessage(error + tr(": nothing planned"));
        return;
    }
    // The model's books, not the request's: they include what the notes added.
    m_model->setPlan(std::move(made.plan), made.books);
    m_planned = true;
    m_table->resizeColumnsToContents();
    showMessage(made.problems.join(QLatin1Char('\n')));
}

void PlanWindow::showMessage(const QString& text) { m_message->say(text); }

void PlanWindow::openCurrent() {
    const QModelIndex index = m_table->currentIndex();
    if (!index.isValid()) return;
    // The view shows the table model directly, so a view row is also the index into the plan's
    // rows. A row without a stallion has no foal to open.
    const PlanRow& row = m_model->plan().rows[static_cast<size_t>(index.row())];
    if (row.planned() && m_open) m_open(row.line());
}

void PlanWindow::copySelection() {
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // With no whole row selected, the row of the current cell is copied.
    if (rows.empty() && m_table->currentIndex().isValid())
        rows.push_back(m_table->currentIndex().row());
    // The selection model promises no order, so the rows are sorted to be copied as the table
    // shows them.
    std::sort(rows.begin(), rows.end());
    QApplication::clipboard()->setText(m_model->tsvOf(rows));
}

// The caller owns the menu and should delete it after use. A row outside the plan gives an empty
// menu.
QMenu* PlanWindow::rowMenu(int r) {
    auto* menu = new QMenu(this);
    if (r < 0 || r >= int(m_model->plan().rows.size())) return menu;
    const PlanRow row = m_model->plan().rows[size_t(r)];
    NoteSubject mare;
    mare.id = row.mareId;
    mare.name = row.mare;
    mare.mare = true;
    // Only a mare who got a stallion has one to be pinned to; for the others pinTo stays as
    // NoteSubject sets it.
    if (row.planned()) mare.pinTo = row.stallion();
    // Runs after a menu entry has tried to change the notes: a refusal is only shown, while a
    // change makes the shown plan again so that it honours the new mark.
    const auto changed = [this](const QString& problem) {
        if (noteChanged(problem) && m_planned) makePlan();
    };
    addNoteEntries(menu, this, m_notes, mare, changed);
    if (row.planned()) {
        menu->addSeparator();
        // The stallion is given by name without an ID, since the marks of stallions are kept by
        // name.
        NoteSubject stallion;
        stallion.name = row.stallion();
        stallion.withName = true;
        addNoteEntries(menu, this, m_notes, stallion, changed);
    }
    return menu;
}

void PlanWindow::exportCsv(const QString& path) { m_panel->exportTo(path); }

bool PlanWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_mareList && key->key() == Qt::Key_Delete) {
            removeSelectedMares();
            // True ends the handling of the key here; other events go on to the base class and
            // reach the list as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
