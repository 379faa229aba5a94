#include "ranking/column_fitter.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ranking/ranking_model.h"

ColumnFitter::ColumnFitter(QTableView* table, const RankingModel* model, QSplitter* split,
                           QWidget* side, RankColumn candidate)
    : QObject(table),
      m_table(table),
      m_model(model),
      m_split(split),
      m_side(side),
      m_candidate(candidate) {
    QHeaderView* header = m_table->horizontalHeader();
    const QFontMetricsF metrics(m_table->font(), m_table);
    const auto in64ths = [](qreal advance) { return static_cast<int>(std::ceil(advance * 64)); };
    for (int c = 0; c < 256; ++c)
        m_charWidths.latin1[static_cast<std::size_t>(c)] =
            in64ths(metrics.horizontalAdvance(QChar(c)));
    m_charWidths.beyond = in64ths(metrics.maxWidth());
    // The columns fit the table's width again when it changes, and when a heading is clicked (the
    // sorted one shows its arrow beside its heading).
    m_table->viewport()->installEventFilter(this);
    m_split->installEventFilter(this);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ColumnFitter::fitColumns);
    connect(m_split, &QSplitter::splitterMoved, this, [this] { m_splitPlaced = false; });
    connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnFitter::modelReset);
    // Whole rows are selected, so every heading would show in bold, and need the room for it.
    header->setHighlightSections(false);
    // A column of one-digit figures is narrower than the style's least section.
    header->setMinimumSectionSize(
        header->fontMetrics().horizontalAdvance(u'0') +
        2 * m_table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_split) placeSplit();
        if (watched == m_table->viewport()) fitColumns();
    }
    // A name the table has no room for shows whole in a tip.
    if (event->type() == QEvent::ToolTip && watched == m_table->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_table->indexAt(help->pos());
        const QString text = index.data().toString();
        if (index.isValid() && m_table->fontMetrics().horizontalAdvance(text) >
                                   m_table->columnWidth(index.column()) - cellPadding())
            QToolTip::showText(help->globalPos(), text, m_table->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ColumnFitter::modelReset() {
    if (m_measuredSource != m_model->source().get() ||
        m_cellWidths.size() != m_model->columns().size()) {
        measureColumns();
        placeSplit();
    }
    fitColumns();
}

void ColumnFitter::measureColumns() {
    m_measuredSource = m_model->source().get();
    m_cellWidths =
        widestCells(*m_model->source(), m_model->rows(), m_model->columns(), m_charWidths);
}

int ColumnFitter::cellPadding() const {
    // A cell's text keeps a margin each side, and the grid takes a pixel of the section.
    return 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) +
           (m_table->showGrid() ? 1 : 0);
}

std::vector<ColumnSpace> ColumnFitter::columnSpaces() const {
    const QHeaderView* header = m_table->horizontalHeader();
    const QStyle* style = m_table->style();
    const QFontMetrics headerMetrics = header->fontMetrics();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellPadding = this->cellPadding();
    std::vector<ColumnSpace> spaces;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const RankColumn column = m_model->columns()[static_cast<std::size_t>(logical)];
        // A hidden column (best mates' daughters' until asked for) takes no room.
        if (header->isSectionHidden(logical)) {
            spaces.push_back({});
            continue;
        }
        int heading = 0;
        for (const QString& line :
             m_model->headerData(logical, Qt::Horizontal).toString().split(u'\n'))
            heading = std::max(heading, headerMetrics.horizontalAdvance(line));
        heading += 2 * headerMargin;
        // The sorted column's arrow takes room from its heading.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            heading += header->height() / 2 + 2 * headerMargin;
        const int cell = m_cellWidths.size() > std::size_t(logical)
                             ? m_cellWidths[static_cast<std::size_t>(logical)]
                             : 0;
        heading = std::max(heading, header->minimumSectionSize());
        // The candidate is what the breeder chooses: his or her name is served first.
        spaces.push_back({heading, std::max(heading, cell + cellPadding), !isNumericColumn(column),
                          column == m_candidate});
    }
    return spaces;
}

void ColumnFitter::fitColumns() {
    if (m_fitting) return;
    m_fitting = true;
    QHeaderView* header = m_table->horizontalHeader();
    // New widths may show or hide a scroll bar, which changes the width to fit once more.
    for (int pass = 0; pass < 3; ++pass) {
        const int available = m_table->viewport()->width();
        const std::vector<int> widths = fitColumnWidths(columnSpaces(), available);
        for (int visual = 0; visual < static_cast<int>(widths.size()); ++visual)
            header->resizeSection(header->logicalIndex(visual),
                                  widths[static_cast<std::size_t>(visual)]);
        if (m_table->viewport()->width() == available) break;
    }
    m_fitting = false;
}

void ColumnFitter::placeSplit() {
    if (!m_splitPlaced) return;
    const int total = m_split->width() - m_split->handleWidth();
    const int plotLeast = m_side->minimumWidth();
    if (total <= plotLeast) return;
    int wanted = 2 * m_table->frameWidth();
    // Room for the vertical scroll bar when the rows will need it.
    const QHeaderView* rows = m_table->verticalHeader();
    if (m_model->rowCount() * rows->defaultSectionSize() >
        m_split->height() - m_table->horizontalHeader()->sizeHint().height())
        wanted += m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    if (m_table->verticalHeader()->isVisible())
        wanted += m_table->verticalHeader()->sizeHint().width();
    for (const ColumnSpace& space : columnSpaces()) wanted += std::max(space.least, space.wanted);
    // A heading clicked later takes room for its arrow, without moving the plot.
    const QHeaderView* header = m_table->horizontalHeader();
    if (header->sortIndicatorSection() < 0 || header->sortIndicatorSection() >= header->count())
        wanted += header->height() / 2 +
                  2 * m_table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int tableWidth = std::min(wanted, total - plotLeast);
    m_split->setSizes({tableWidth, total - tableWidth});
}
