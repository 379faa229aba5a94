/*
 * Serves a ranking to a table view as a flat, read-only table without copying cell texts. The rows
 * stay in the order they were given; an index list built by arrange() says which of them are shown
 * and in what order, and a second list maps back. Each change runs between beginResetModel and
 * endResetModel, and those that can alter which rows show or their order rebuild both lists before
 * the reset ends. Texts are fetched from the source when a view asks for them, so the source is
 * held for as long as its rows are.
 */
#include "ranking/ranking_model.h"

#include <algorithm>

#include "ranking/column_fit.h"

namespace {

// The source of an empty model.
std::shared_ptr<const RankingSource> noRows() {
    // Built at the first call and shared by every model, so m_source is never null and the other
    // methods use it without a check.
    static const auto source = std::make_shared<const SireListSource>(
        std::make_shared<const std::vector<SireListRecord>>(), DamSide{});
    return source;
}

}  // namespace

RankingModel::RankingModel(CandidateKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_columns(rankingColumns(kind)), m_source(noRows()) {}

void RankingModel::setRows(std::shared_ptr<const RankingSource> source, RankingRows rows) {
    beginResetModel();
    // Read before source is moved from. Rows that come without a source are dropped, since nothing
    // could give their texts.
    const bool any = source != nullptr;
    m_source = any ? std::move(source) : noRows();
    m_rows = any ? std::move(rows) : RankingRows();
    arrange();
    endResetModel();
}

void RankingModel::setFilter(RankingFilter filter) {
    beginResetModel();
    m_filter = std::move(filter);
    arrange();
    endResetModel();
}

void RankingModel::addNoteColumn() {
    if (std::find(m_columns.begin(), m_columns.end(), RankColumn::Note) != m_columns.end()) return;
    beginResetModel();
    // Appending leaves the indices of the other columns alone, so m_sortColumn still holds and no
    // new arrangement is needed.
    m_columns.push_back(RankColumn::Note);
    endResetModel();
}

void RankingModel::addDaughterColumns() {
    if (std::find(m_columns.begin(), m_columns.end(), RankColumn::DaughterMatesInBand) !=
        m_columns.end())
        return;
    beginResetModel();
    // Without a Note column this is end(), and no sort column reaches that far. With the 21 mare
    // columns Note is at 21, and a sort by it moves to 23. The position has to be compared before
    // insert(), which invalidates the iterator.
    const auto note = std::find(m_columns.begin(), m_columns.end(), RankColumn::Note);
    // A sort by the Note column stays on it.
    if (m_sortColumn >= int(note - m_columns.begin())) m_sortColumn += 2;
    m_columns.insert(note, {RankColumn::DaughterMatesInBand, RankColumn::DaughterBest});
    arrange();
    endResetModel();
}

void RankingModel::setLeftOutForeground(QVariant foreground) {
    beginResetModel();
    m_leftOutForeground = std::move(foreground);
    endResetModel();
}

// Marks are asked of the source, but m_shown and m_hiddenLeftOut are worked out from them in
// arrange(), so both go stale until this is called.
void RankingModel::marksChanged() {
    beginResetModel();
    arrange();
    endResetModel();
}

void RankingModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    m_bestFirst = false;
    // A column outside the table counts as -1, the own order, so arrange() can index m_columns
    // unchecked.
    m_sortColumn = column >= 0 && column < columnCount() ? column : -1;
    m_sortOrder = order;
    arrange();
    endResetModel();
}

void RankingModel::sortBestFirst(std::optional<double> targetCd) {
    beginResetModel();
    m_bestFirst = true;
    m_targetCd = targetCd;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    arrange();
    endResetModel();
}

// The :: is needed: inside the class the plain name finds this member and not the free function.
double RankingModel::bestFirstCd() const { return ::bestFirstCd(m_filter.band, m_targetCd); }

QString RankingModel::orderText() const {
    if (m_bestFirst) return orderHint(std::nullopt, m_sortOrder, bestFirstCd());
    if (m_sortColumn < 0) return QString();
    return orderHint(m_columns[static_cast<std::size_t>(m_sortColumn)], m_sortOrder, 0);
}

// Needs m_rows, m_source, the filter and the sort fields already set. Best first takes precedence
// over a sort column.
void RankingModel::arrange() {
    if (m_bestFirst)
        m_shown = arrangeBestFirst(*m_source, m_rows, m_filter, bestFirstCd());
    else if (m_sortColumn >= 0)
        m_shown = arrangeRows(*m_source, m_rows, m_filter,
                              m_columns[static_cast<std::size_t>(m_sortColumn)], m_sortOrder);
    else
        m_shown = m_filter.passing(*m_source, m_rows);
    // The inverse of m_shown: with four rows and m_shown {2, 0} it becomes {1, -1, 0, -1}.
    m_viewRowOf.assign(m_rows.size(), -1);
    for (std::size_t v = 0; v < m_shown.size(); ++v)
        m_viewRowOf[static_cast<std::size_t>(m_shown[v])] = static_cast<int>(v);
    // Counts left-out rows among all rows, including those that the band or the text would hide as
    // well.
    m_hiddenLeftOut = 0;
    if (!m_filter.showLeftOut) {
        const std::vector<bool> left = m_source->leftOutRows(m_rows);
        m_hiddenLeftOut = int(std::count(left.begin(), left.end(), true));
    }
}

int RankingModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int RankingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RankingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const RankColumn column = m_columns[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) return text(shownRow(index.row()), column);
    if (role == Qt::TextAlignmentRole && isNumericColumn(column))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && m_leftOutForeground.isValid() &&
        m_source->leftOut(shownRow(index.row())))
        return m_leftOutForeground;
    if (role == Qt::ToolTipRole && column == RankColumn::Note) {
        const QString note = text(shownRow(index.row()), column);
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    return {};
}

QVariant RankingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Numbers the view rows from 1, so the numbers stay in place when the order changes.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    // Headings of two words or more take two lines, so a column of short names is no wider
    // than its longest.
    return twoLineHeading(columnHeading(m_columns[static_cast<std::size_t>(section)]));
}

QString RankingModel::text(const RankingRow& row, RankColumn column) const {
    return cellText(*m_source, row, column);
}

const RankingRow& RankingModel::shownRow(int viewRow) const {
    // Goes from view row to row index to row, with no range check: viewRow must be from 0 to
    // rowCount() - 1.
    return m_rows[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(viewRow)])];
}

int RankingModel::viewRowOf(int index) const {
    if (index < 0 || index >= static_cast<int>(m_viewRowOf.size())) return -1;
    return m_viewRowOf[static_cast<std::size_t>(index)];
}

QString RankingModel::tsvOf(const std::vector<int>& viewRows) const {
    // tsvText wants indices into m_rows, so view rows are translated first; those out of range are
    // skipped.
    std::vector<int> indices;
    for (int v : viewRows)
        if (v >= 0 && v < rowCount()) indices.push_back(m_shown[static_cast<std::size_t>(v)]);
    return tsvText(*m_source, m_rows, indices, m_columns);
}

QString RankingModel::csv() const { return csvText(*m_source, m_rows, m_shown, m_columns); }
