/*
 * Sets a table and a plot side by side over one RankingModel and keeps their selections equal.
 * What they exchange is an index into the model's rows, which stays the same when sorting or
 * filtering moves a row in the view; shown() and viewRowOf() translate between the two. Around a
 * model reset the current index is saved first, then the plot gets new points and the row is
 * selected again. Copy and export read the header's visual order, so they follow moved and hidden
 * columns.
 */
#include "ranking/candidates_panel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <algorithm>

#include "ranking/best_mates_view.h"
#include "ranking/column_fitter.h"
#include "ranking/dosage_plot.h"
#include "ranking/ranking_model.h"
#include "shared/row_table.h"
#include "shared/row_table_panel.h"

namespace {

// The texts belong to the window of candidates.
QString windowText(const char* text) {
    return QCoreApplication::translate("BestMatesWindow", text);
}

}  // namespace

CandidatesPanel::CandidatesPanel(QWidget* window, RankingModel* model, CandidateKind candidates,
                                 bool daughterColumns, Actions actions)
    : QObject(window),
      m_window(window),
      m_model(model),
      m_candidates(candidates),
      m_actions(std::move(actions)) {
    const bool stallions = m_candidates == CandidateKind::Stallion;
    // Added even when they start hidden, and before the table is made and the column positions are
    // worked out below. Showing them later only unhides header sections, so the logical column
    // numbers do not shift.
    if (stallions) m_model->addDaughterColumns();
    RowTablePanel::Actions rowActions;
    rowActions.open = m_actions.open;
    rowActions.copy = [this] { copySelection(); };
    // Writes every row that passes the filter, in the order shown, whatever is selected;
    // copySelection() is the one that looks at the selection.
    rowActions.writeCsv = [this](const QString& path) {
        writeTextFile(
            path, csvText(*m_model->source(), m_model->rows(), m_model->shown(), shownColumns()));
    };
    rowActions.exportTitle = windowText("Export CSV");
    rowActions.exportName = [this] {
        return m_candidates == CandidateKind::Stallion ? QStringLiteral("best-mates.csv")
                                                       : QStringLiteral("best-mares.csv");
    };
    m_panel =
        new RowTablePanel(window, QStringLiteral("candidates"), m_model, std::move(rowActions));
    m_table = m_panel->table();
    // Best first until a heading is clicked: the rows inside the band, nearest its middle CD.
    m_model->sortBestFirst();
    // The figures are what a breeder compares, so they come right after the candidate, before
    // the other ancestors; copy and export follow the order shown.
    QHeaderView* header = m_table->horizontalHeader();
    const std::vector<RankColumn>& columns = m_model->columns();
    // The candidate itself takes the first column for stallions and the first three for mares.
    const int firstAncestor = stallions ? 1 : 3;
    // Relies on B being the first of ten figure columns that stand together in the model.
    const int firstFigure = static_cast<int>(
        std::find(columns.begin(), columns.end(), RankColumn::B) - columns.begin());
    // moveSection takes visual positions. Each move goes leftwards and shifts only the sections in
    // between, so the next figure is still where it was: with figures from 8 and a target of 1,
    // moving 8 to 1 pushes 1 to 7 up to 2 to 8, and the second figure still waits at 9 to go to 2.
    for (int f = 0; f < 10; ++f) header->moveSection(firstFigure + f, firstAncestor + f);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QTableView::customContextMenuRequested, this, &CandidatesPanel::showRowMenu);
    if (stallions) {
        // The table takes Ctrl+D itself (eventFilter), as it takes Enter and Ctrl+C: the menu
        // only names the key.
        m_daughterAction = new QAction(
            windowText("Best mates for her &daughter by this stallion...\tCtrl+D"), window);
        m_daughterAction->setObjectName(QStringLiteral("daughterBestMates"));
        connect(m_daughterAction, &QAction::triggered, this, [this] { m_actions.openDaughter(); });
        m_table->installEventFilter(this);
        // m_fitter is still null at this point, so the call only hides or shows the sections and
        // returns.
        showDaughterColumns(daughterColumns);
    }
    // This handler and the reset handler below use m_plot, which is created further down, so
    // nothing in between may change the current row or reset the model.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_plot->setSelected(currentIndex()); });
    // A reset makes the view drop its current index, so the row has to be noted before it happens.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keptIndex = currentIndex(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_actions.rowsShown();
        updatePlot();
        // Comes last because it needs the row's new place in the view and marks a point among the
        // new ones.
        selectIndex(m_keptIndex);
    });

    m_plot = new DosagePlot(window);
    // Narrow enough to leave the table the room for its figures and names at the default size.
    m_plot->setMinimumWidth(200);
    connect(m_plot, &DosagePlot::pointClicked, this, &CandidatesPanel::selectIndex);

    m_splitter = new QSplitter(Qt::Horizontal, window);
    m_splitter->setObjectName(QStringLiteral("tableAndPlot"));
    m_splitter->addWidget(m_table);
    m_splitter->addWidget(m_plot);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    // These are the starting widths; the stretch factors above share out later changes in size,
    // three parts to the table and one to the plot.
    m_splitter->setSizes({820, 340});
    m_fitter = new ColumnFitter(m_table, m_model, m_splitter, m_plot,
                                stallions ? RankColumn::Sire : RankColumn::Name);
}

void CandidatesPanel::setRowMenu(std::function<void(QMenu*, qint32, const QString&)> fill) {
    m_fillMenu = std::move(fill);
}

// The position is in the viewport's coordinates, which is what indexAt expects and why the menu is
// placed through the viewport rather than the table.
void CandidatesPanel::showRowMenu(const QPoint& at) {
    const QModelIndex index = m_table->indexAt(at);
    if (!index.isValid()) return;
    // The clicked row becomes current first, because the daughter action works on the current row.
    m_table->setCurrentIndex(index);
    const RankingRow row = m_model->shownRow(index.row());
    // The menu's entries may rank again, which replaces the source.
    const QString name = m_model->source()->name(row);
    QMenu menu(m_window);
    if (m_fillMenu) m_fillMenu(&menu, row.id, name);
    if (m_daughterAction && m_actions.daughterOffered()) {
        if (!menu.isEmpty()) menu.addSeparator();
        // The menu does not take ownership of an added action. It belongs to the window and
        // outlives this local menu.
        menu.addAction(m_daughterAction);
    }
    if (!menu.isEmpty()) menu.exec(m_table->viewport()->mapToGlobal(at));
}

bool CandidatesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && m_daughterAction && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+D passes on to the table like any
        // other key.
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            m_actions.openDaughter();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CandidatesPanel::showDaughterColumns(bool shown) {
    const std::vector<RankColumn>& columns = m_model->columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == RankColumn::DaughterMatesInBand || columns[c] == RankColumn::DaughterBest)
            m_table->horizontalHeader()->setSectionHidden(int(c), !shown);
    // Once the table and the plot are made, the columns fit the table's width again.
    if (!m_fitter) return;
    m_fitter->measureAgain();
    m_model->marksChanged();
}

void CandidatesPanel::showNoteColumn() {
    // The note sits after the figures, where it is seen without scrolling.
    QHeaderView* header = m_table->horizontalHeader();
    // Relies on the Note column being the last one in the model.
    const int note = m_model->columnCount() - 1;
    const int firstAncestor = m_candidates == CandidateKind::Stallion ? 1 : 3;
    // The header wants visual positions for both ends. The ten figures fill 1 to 10 for stallions
    // and 3 to 12 for mares, so the note lands at 11 or 13.
    header->moveSection(header->visualIndex(note), firstAncestor + 10);
    m_fitter->measureAgain();
    m_model->setLeftOutForeground(
        QVariant::fromValue(m_table->palette().color(QPalette::Disabled, QPalette::Text)));
}

void CandidatesPanel::updatePlot() {
    m_plot->setPoints(candidatePoints(*m_model, m_actions.plotShowsDaughters()));
}

int CandidatesPanel::currentIndex() const {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount()) return -1;
    // Turns the view row into an index into rows(): with shown() holding 7, 0, 4, view row 2 gives
    // 4.
    return m_model->shown()[static_cast<std::size_t>(current.row())];
}

void CandidatesPanel::selectIndex(int index) {
    const int viewRow = m_model->viewRowOf(index);
    // An index of a filtered-out row, or the -1 kept when no row was current, ends here: the
    // plot's mark is cleared and the table's selection is left alone.
    if (viewRow < 0) {
        m_plot->setSelected(-1);
        return;
    }
    // Keeps the current column so that the table does not jump sideways. Without a current cell
    // the column is -1, which max raises to 0.
    const QModelIndex at = m_model->index(viewRow, std::max(0, m_table->currentIndex().column()));
    m_table->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(at);
    // Said explicitly because currentRowChanged stays silent when the row was already current, and
    // the plot may have new points by then.
    m_plot->setSelected(index);
}

void CandidatesPanel::copySelection() {
    const std::vector<int> indices = selectedIndices(m_table, m_model->shown());
    // With nothing selected the clipboard keeps what it holds.
    if (indices.empty()) return;
    QApplication::clipboard()->setText(
        tsvText(*m_model->source(), m_model->rows(), indices, shownColumns()));
}

std::vector<RankColumn> CandidatesPanel::shownColumns() const {
    std::vector<RankColumn> columns;
    const QHeaderView* header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walks the header from left to right and maps each place back to the model's column. With
        // logical columns 2, 0, 1 from left to right and 0 hidden, the result is columns 2 and 1.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.push_back(m_model->columns()[static_cast<std::size_t>(logical)]);
    }
    return columns;
}
