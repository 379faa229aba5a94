#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QTableView;
class QWidget;

// A table of rows as every list of this program shows them: whole rows selected, several at
// once, no editing, sorted by a heading click (unsorted at first), each row one line high.
QTableView* makeRowTable(QWidget* parent, const QString& objectName, QAbstractItemModel* model);

// The selected rows of table in the order shown, as the indices that shown gives for them (the
// model's rows behind the view's); empty when none is selected.
std::vector<int> selectedIndices(const QTableView* table, const std::vector<int>& shown);

// The keys of a table of rows: Enter (or Return) opens the current row, the copy key (Ctrl+C)
// copies the selected rows; a key whose action is empty is left to the view. Installed on the
// view, it takes those keys before the view does (an open cell editor has its own keys). Owned by
// the view.
class TableKeys : public QObject {
public:
    TableKeys(QAbstractItemView* view, std::function<void()> open, std::function<void()> copy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_open;
    std::function<void()> m_copy;
};
