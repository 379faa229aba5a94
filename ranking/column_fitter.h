#pragma once

#include <QObject>
#include <vector>

#include "ranking/column_fit.h"

class QSplitter;
class QTableView;
class QWidget;
class RankingModel;
class RankingSource;

// Fits the columns of a table of candidates to the table's width: the figures and every heading
// whole, the candidate's name served first, the other names sharing what is left (fitColumnWidths
// over the widest cells of all the rows); a name cut shows whole in a tip. Until the user moves
// the handle of split, the table gets the width its columns want and side (the plot) the rest,
// never less than its least width. The columns fit again when the table's width changes, a
// heading is clicked or the model is reset; the cells are measured again when the rows change or
// after measureAgain(). Owned by the table.
class ColumnFitter : public QObject {
public:
    ColumnFitter(QTableView* table, const RankingModel* model, QSplitter* split, QWidget* side,
                 RankColumn candidate);

    // The texts changed without new rows (the breeder's notes): measured on the next reset.
    void measureAgain() { m_measuredSource = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modelReset();
    void measureColumns();
    // The pixels of a column that its cells' text cannot use.
    int cellPadding() const;
    // What each column needs, in the order shown, from its heading and its widest cell.
    std::vector<ColumnSpace> columnSpaces() const;
    void fitColumns();
    void placeSplit();

    QTableView* m_table;
    const RankingModel* m_model;
    QSplitter* m_split;
    QWidget* m_side;
    RankColumn m_candidate;
    CharWidths m_charWidths;
    std::vector<int> m_cellWidths;  // per model column
    const RankingSource* m_measuredSource = nullptr;
    bool m_fitting = false;
    bool m_splitPlaced = true;  // until the user moves the handle
};
