/*
 * Shows the kept change lists in a window, one export at a time and one tab per kind. showLatest
 * collects the lists, exportChoice_Activated loads the chosen one into m_shown, and kinds_Changed
 * points the model at the tab's rows in it. The model does not own that table, so it is detached
 * before m_shown is replaced. Filter and sort both end in ChangeModel::arrange, which rebuilds the
 * list of shown line numbers; opening, copying and the CSV export go through that list, so they
 * act on what the user sees.
 */
#include "history/changes_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ranking/ranking_table.h"
#include "shared/added_window.h"
#include "shared/busy_cursor.h"
#include "shared/row_table.h"
#include "shared/row_table_panel.h"

namespace {

// The target band of best mates, or none when it is open on every side or does not read.
std::optional<Band> bestMatesBand() {
    const BandParse kept = parseBand(QSettings().value(kRankingBandKey).toString());
    // A band limited on one side only, DI or CD, still counts; it is none only when both are open.
    if (!kept.error.isEmpty() || (kept.band.di.isOpen() && kept.band.cd.isOpen()))
        return std::nullopt;
    return kept.band;
}

}  // namespace

// A null table is allowed and leaves the columns of kind without rows. The filter stays in force
// across tabs and exports, while the sort does not.
void ChangeModel::setRows(ChangeKind kind, const ChangeTable* table) {
    beginResetModel();
    m_kind = kind;
    m_columns = changeColumns(kind);
    m_table = table;
    m_sortColumn.reset();  // another tab or list starts in the list's order
    arrange();
    endResetModel();
}

// The sort column is kept, so typing in the name filter does not disturb the order the user chose.
void ChangeModel::setFilter(ChangeFilter filter) {
    beginResetModel();
    m_filter = std::move(filter);
    arrange();
    endResetModel();
}

const ChangeList& ChangeModel::changes() const {
    // Stands in when no table is set, so that callers get a valid reference to an empty list.
    static const ChangeList none;
    return m_table ? m_table->changes : none;
}

// Call it only between beginResetModel and endResetModel: it replaces the rows under the view,
// whose indexes and selection would otherwise point at other horses.
void ChangeModel::arrange() {
    static const std::vector<int> none;
    m_shownRows = arrangeChanges(changes(), m_table ? m_table->of(m_kind) : none, m_filter,
                                 m_sortColumn, m_order);
}

int ChangeModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_shownRows.size());
}

int ChangeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ChangeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ChangeColumn column = m_columns[std::size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::AlignVCenter | (isNumericChangeColumn(column) ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole) return {};
    // The view's row is a place in m_shownRows, which gives the line in the list. The text is made
    // afresh at each call, so a long list costs nothing until its rows are painted.
    return changeCellText(changes(), m_shownRows[std::size_t(index.row())], column);
}

QVariant ChangeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return changeColumnHeading(m_columns[std::size_t(section)]);
}

void ChangeModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    // A column outside the table, such as -1, clears the sort and brings back the list's order.
    m_sortColumn = column >= 0 && column < columnCount()
                       ? std::optional<ChangeColumn>(m_columns[std::size_t(column)])
                       : std::nullopt;
    m_order = order;
    arrange();
    endResetModel();
}

ChangesWindow::ChangesWindow(const QString& historyFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_historyFolder(historyFolder) {
    setObjectName(QStringLiteral("NewInThisExport"));
    setWindowTitle(tr("New in this export"));
    // Must exist before createControls, which hands it to the table panel.
    m_model = new ChangeModel(this);
    createControls();
    resize(1260, 620);
    makeAddedWindow(this);
}

ChangesWindow::~ChangesWindow() = default;

void ChangesWindow::setShowAfterEachExport(bool shown, std::function<void(bool)> changed) {
    m_showAfterChanged = std::move(changed);
    // Setting the box from the program must not call the handler, which is meant for the user's
    // own clicks.
    const QSignalBlocker blocker(m_showAfter);
    m_showAfter->setChecked(shown);
}

void ChangesWindow::createControls() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_exportChoice = new QComboBox(this);
    m_exportChoice->setObjectName(QStringLiteral("exportChoice"));
    m_exportChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from a choice by the user, not from setCurrentIndex, so showLatest can
    // refill the box without loading a list at each step; it calls the slot itself at the end.
    connect(m_exportChoice, &QComboBox::activated, this, &ChangesWindow::exportChoice_Activated);
    auto* exportLabel = new QLabel(tr("E&xport of:"), this);
    exportLabel->setBuddy(m_exportChoice);
    top->addWidget(exportLabel);
    top->addWidget(m_exportChoice);
    top->addSpacing(12);
    m_nameFilter = new QLineEdit(this);
    m_nameFilter->setObjectName(QStringLiteral("nameFilter"));
    m_nameFilter->setClearButtonEnabled(true);
    m_nameFilter->setPlaceholderText(tr("horse, sire or dam-sire"));
    m_nameFilter->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("horse, sire or dam-sire")) + 16);
    connect(m_nameFilter, &QLineEdit::textChanged, this, &ChangesWindow::applyFilter);
    auto* nameLabel = new QLabel(tr("Na&me contains"), this);
    nameLabel->setBuddy(m_nameFilter);
    top->addWidget(nameLabel);
    top->addWidget(m_nameFilter);
    top->addSpacing(12);
    // Has no text yet: showEvent writes it, as it names the band in force at that time.
    m_bandBox = new QCheckBox(this);
    m_bandBox->setObjectName(QStringLiteral("bandFilter"));
    connect(m_bandBox, &QCheckBox::toggled, this, &ChangesWindow::applyFilter);
    top->addWidget(m_bandBox);
    top->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    top->addWidget(m_count);
    layout->addLayout(top);

    // These run later, on a key or button, and ask the model then, so they follow the tab, filter
    // and sort of that moment.
    RowTablePanel::Actions actions;
    actions.open = [this] { openCurrent(); };
    actions.copy = [this] { copySelection(); };
    actions.writeCsv = [this](const QString& path) {
        writeTextFile(path, changesCsv(m_model->changes(), m_model->shown(), m_model->columns()));
    };
    actions.exportTitle = tr("Export CSV");
    actions.exportName = [this] {
        // "new-horses.csv" on the tab New.
        return kindCaption(m_model->kind()).toLower() + QStringLiteral("-horses.csv");
    };
    m_panel = new RowTablePanel(this, QStringLiteral("changes"), m_model, std::move(actions));
    m_message = m_panel->messageLine();
    layout->addWidget(m_message);

    m_kinds = new QTabBar(this);
    m_kinds->setObjectName(QStringLiteral("kinds"));
    m_kinds->setDrawBase(false);
    m_kinds->setExpanding(false);
    for (const ChangeKind kind : kChangeKinds) m_kinds->addTab(kindCaption(kind));
    // Connected only after the tabs are in: adding the first one already makes it current and
    // emits currentChanged, and kinds_Changed needs m_table, which is set further down.
    connect(m_kinds, &QTabBar::currentChanged, this, &ChangesWindow::kinds_Changed);
    layout->addWidget(m_kinds);

    m_table = m_panel->table();
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);

    auto* bottom = new QHBoxLayout;
    m_showAfter = new QCheckBox(tr("Show after each new export"), this);
    m_showAfter->setObjectName(QStringLiteral("showAfterExport"));
    m_showAfter->setChecked(true);
    connect(m_showAfter, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showAfterChanged) m_showAfterChanged(on);
    });
    bottom->addWidget(m_showAfter);
    bottom->addStretch(1);
    bottom->addWidget(m_panel->openButton(QStringLiteral("Open"), tr("&Show horse")));
    bottom->addWidget(m_panel->copyButton(QStringLiteral("Copy"), tr("&Copy")));
    bottom->addWidget(m_panel->exportButton(QStringLiteral("ExportCsv"), tr("&Export CSV...")));
    layout->addLayout(bottom);
}

void ChangesWindow::showLatest(const RecordedChanges* unkept) {
    BusyCursor busy(this);
    // Cleared at each call, so that an unkept list from an earlier export does not stay on offer.
    m_unkept.reset();
    m_unkeptProblem.clear();
    // Changes without a problem are not used here: only a list that could not be kept needs to be
    // shown from memory.
    if (unkept && unkept->problem) {
        m_unkept = changeTableOf(unkept->changes);
        m_unkeptProblem =
            tr("The list of this export was not kept: %1").arg(unkept->problem->message());
    }
    m_lists = keptChangeLists(m_historyFolder);
    m_exportChoice->clear();
    // Takes item 0 and so moves every kept list one place down, which exportChoice_Activated
    // allows for.
    if (m_unkept) m_exportChoice->addItem(tr("this export (not kept)"));
    for (const QString& path : m_lists) m_exportChoice->addItem(QFileInfo(path).completeBaseName());
    m_exportChoice->setCurrentIndex(m_exportChoice->count() > 0 ? 0 : -1);
    // Called even when the box is empty: index 0 then finds no list, and the window says that none
    // is kept yet.
    exportChoice_Activated(0);
}

void ChangesWindow::exportChoice_Activated(int index) {
    QString message;
    // The model's row numbers belong to the old list; left in place, they could reach past the end
    // of the new one when the view asks for a cell.
    m_model->setRows(m_model->kind(), nullptr);  // before its table goes
    m_shown = ChangeTable{};
    if (m_unkept && index == 0) {
        // A copy, so that the user can go to another export and come back to this one.
        m_shown = *m_unkept;
        message = m_unkeptProblem;
    } else {
        // With an unkept list, item 1 is m_lists[0]; without one, item 0 is.
        const int list = index - (m_unkept ? 1 : 0);
        if (list >= 0 && list < m_lists.size()) {
            try {
                // Only the list chosen is read, and only when it is chosen.
                m_shown = changeTableOf(ChangeList::fromFile(m_lists[list]));
            } catch (const FileError& e) {
                // m_shown is still empty here, so the tabs show 0 and the message tells why.
                message = e.message();
            }
        } else {
            message = tr("No list of changes is kept in %1 yet: one is kept after each new "
                         "breeding file that brings new, gone or changed horses.")
                          .arg(QDir::toNativeSeparators(m_historyFolder));
        }
    }
    // Each stop adds a line of its own below whatever message is already there.
    for (const QString& stop : m_shown.stops)
        message += (message.isEmpty() ? QString() : QStringLiteral("\n")) +
                   tr("Not every horse could be compared: %1").arg(stop);
    m_message->say(message);
    // The counts on the tabs are those of the whole list, whatever the filter hides.
    for (const ChangeKind kind : kChangeKinds)
        m_kinds->setTabText(
            int(kind),
            QStringLiteral("%1 (%2)").arg(kindCaption(kind)).arg(m_shown.of(kind).size()));
    // Called directly because the tab does not change, so no signal would come; it gives the model
    // its table back.
    kinds_Changed(m_kinds->currentIndex());
}

void ChangesWindow::kinds_Changed(int index) {
    // The clamp turns -1, a tab bar's index for no current tab, into the first tab.
    const ChangeKind kind = kChangeKinds[std::size_t(std::clamp(index, 0, 2))];
    {
        // The rows come unsorted: the indicator follows without sorting them once more.
        const QSignalBlocker blocker(m_table->horizontalHeader());
        m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    // Also drops the model's sort column, in step with the indicator cleared above.
    m_model->setRows(kind, &m_shown);
    // Widths are counted in digits of the window's font, so they grow with it. They are set anew
    // here since the columns differ from tab to tab: 17 digits of 7 pixels make a name column of
    // 129.
    const int digit = fontMetrics().horizontalAdvance(u'0');
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const ChangeColumn column = m_model->columns()[std::size_t(c)];
        const int digits = column == ChangeColumn::Was ? 40
                           : column == ChangeColumn::Name || column == ChangeColumn::Sire ||
                                   column == ChangeColumn::DamSire
                               ? 17
                           : column == ChangeColumn::Sex ? 8
                           : column == ChangeColumn::Id || column == ChangeColumn::Total ||
                                   column == ChangeColumn::Speed || column == ChangeColumn::Stamina
                               ? 6
                               : 4;
        m_table->horizontalHeader()->resizeSection(c, digit * digits + 10);
    }
    // Only switched off, not cleared: the band has no effect on the other tabs and applies again
    // when the user returns to the new foals.
    m_bandBox->setEnabled(kind == ChangeKind::New);
    updateCounts();
}

void ChangesWindow::applyFilter() {
    ChangeFilter filter;
    filter.text = m_nameFilter->text().trimmed();
    // Read from the settings at each filtering. When none is set there, a ticked box leaves all
    // new foals in view.
    if (m_bandBox->isChecked()) filter.band = bestMatesBand();
    m_model->setFilter(std::move(filter));
    updateCounts();
}

void ChangesWindow::updateCounts() {
    m_count->setText(tr("%1 of %2 shown").arg(m_model->rowCount()).arg(m_model->total()));
}

void ChangesWindow::showEvent(QShowEvent* event) {
    // The band is the one best mates keeps, which may have changed while this window was hidden.
    const std::optional<Band> band = bestMatesBand();
    m_bandBox->setText(band ? tr("New foals in best mates' band: %1").arg(bandCaption(*band))
                            : tr("New foals in best mates' band (none is set)"));
    // The box's state has not changed, so no toggled signal would bring the new band into the
    // filter.
    applyFilter();
    QWidget::showEvent(event);
}

void ChangesWindow::openCurrent() {
    const QModelIndex current = m_table->currentIndex();
    // Without a current row or an open handler nothing happens.
    if (!current.isValid() || !m_open) return;
    m_open(m_model->changes().id(m_model->shown()[std::size_t(current.row())]));
}

void ChangesWindow::copySelection() {
    const std::vector<int> indices = selectedIndices(m_table, m_model->shown());
    // With nothing selected the clipboard keeps what it holds.
    if (indices.empty()) return;
    QApplication::clipboard()->setText(changesTsv(m_model->changes(), indices, m_model->columns()));
}

void ChangesWindow::exportCsv(const QString& path) { m_panel->exportTo(path); }
