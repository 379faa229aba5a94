#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <optional>
#include <vector>

#include "ranking/ranking_table.h"

// The rows of a ranking for a table view: one vector of rows of numbers, the source their texts
// come from (cellText) and the indices of those that pass the filter, in the chosen order. Views
// sort through sort() (a heading click) and see the filter through setFilter(); nothing is kept
// per cell.
class RankingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RankingModel(CandidateKind kind, QObject* parent = nullptr);

    // Replaces the rows and their source (none for no rows); the filter and the order stay.
    void setRows(std::shared_ptr<const RankingSource> source, RankingRows rows);
    void clear() { setRows(nullptr, {}); }
    void setFilter(RankingFilter filter);
    const RankingFilter& filter() const { return m_filter; }
    // Adds the Note column after the others (once).
    void addNoteColumn();
    // Adds the daughters' two columns (once) after the figures, before the Note column.
    void addDaughterColumns();
    // What a left-out candidate's cells give for Qt::ForegroundRole (the window's disabled text
    // colour); none leaves them as the others.
    void setLeftOutForeground(QVariant foreground);
    // The marks changed: the rows are filtered and shown again.
    void marksChanged();
    // How many rows the filter hides because their candidates are left out.
    int hiddenLeftOut() const { return m_hiddenLeftOut; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // column -1 is the candidates' own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts best first (arrangeBestFirst) from now on, measuring from targetCd or, without one,
    // from the middle of the filter's band as it is at each arrangement; until a sort() again.
    void sortBestFirst(std::optional<double> targetCd = std::nullopt);
    bool isBestFirst() const { return m_bestFirst; }
    // The CD that best first measures from now (bestFirstCd).
    double bestFirstCd() const;
    // The column sorted by (-1 for the own order or best first) and its order.
    int sortColumn() const { return m_bestFirst ? -1 : m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The line that says the order shown (orderHint); empty for the candidates' own order.
    QString orderText() const;

    const std::vector<RankColumn>& columns() const { return m_columns; }
    const RankingRows& rows() const { return m_rows; }
    // The source of the rows' texts (one without rows while there are none).
    const std::shared_ptr<const RankingSource>& source() const { return m_source; }
    // The text of a row's cell (cellText with the model's source).
    QString text(const RankingRow& row, RankColumn column) const;
    // The indices into rows() of the rows shown, top to bottom.
    const std::vector<int>& shown() const { return m_shown; }
    const RankingRow& shownRow(int viewRow) const;
    // The view row that shows rows()[index], or -1 when the filter hides it.
    int viewRowOf(int index) const;

    // The shown rows at these view rows (in the order given) with a heading line.
    QString tsvOf(const std::vector<int>& viewRows) const;
    // Every shown row with a heading line.
    QString csv() const;

private:
    void arrange();

    std::vector<RankColumn> m_columns;
    std::shared_ptr<const RankingSource> m_source;
    RankingRows m_rows;
    std::vector<int> m_shown;
    std::vector<int> m_viewRowOf;  // per row, its view row or -1
    RankingFilter m_filter;
    QVariant m_leftOutForeground;
    int m_hiddenLeftOut = 0;
    int m_sortColumn = -1;
    bool m_bestFirst = false;
    std::optional<double> m_targetCd;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
