/*
 * Builds the list view, sends its keys to callbacks and turns its selection into the caller's own
 * indices. The keys are taken by an event filter in front of the view, so a key it handles goes no
 * further. Sorting changes which row stands where, so a selection is read as view rows first and
 * then looked up in the caller's vector for the rows shown.
 */
#include "shared/row_table.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

TableKeys::TableKeys(QAbstractItemView* view, std::function<void()> open,
                     std::function<void()> copy)
    : QObject(view), m_open(std::move(open)), m_copy(std::move(copy)) {
    view->installEventFilter(this);
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_copy && key->matches(QKeySequence::Copy)) {
            m_copy();
            return true;
        }
        if (m_open && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_open();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QTableView* makeRowTable(QWidget* parent, const QString& objectName, QAbstractItemModel* model) {
    auto* table = new QTableView(parent);
    table->setObjectName(objectName);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSortingEnabled(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 is no column. This has to follow setSortingEnabled, which sorts at once by the
    // header's current section.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setWordWrap(false);
    return table;
}

std::vector<int> selectedIndices(const QTableView* table, const std::vector<int>& shown) {
    std::vector<int> viewRows;
    for (const QModelIndex& i : table->selectionModel()->selectedRows())
        viewRows.push_back(i.row());
    // The selection model promises no order, so the rows are sorted as seen: rows 4 and 1
    // selected, with shown {7, 3, 9, 0, 5}, give 3, 5.
    std::sort(viewRows.begin(), viewRows.end());
    std::vector<int> indices;
    for (const int v : viewRows)
        if (v >= 0 && std::size_t(v) < shown.size()) indices.push_back(shown[std::size_t(v)]);
    return indices;
}
