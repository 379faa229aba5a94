/*
 * Turns a finished plan into text: cells and headings for the table view, tab-separated lines for
 * copying and CSV for a file. PlanModel holds the plan together with the book limits given with
 * it, and takes its cell texts from planCell, so the view and the copied lines agree. An edited
 * limit changes nothing in the model: it leaves through bookChanged, and the new value shows after
 * the next setPlan. The CSV has columns of its own, with exact figures beside the shown ones.
 */
#include "plan/plan_table.h"

#include "dosage/pedigree_text.h"
#include "ranking/ranking_table.h"
#include "shared/csv.h"

namespace {

// Counted from the last enumerator (Note is 16, so 17 columns): a column added after Note would
// not be shown.
constexpr int kColumns = static_cast<int>(PlanColumn::Note) + 1;

// The ranking's column for a figure column of the plan.
RankColumn figureColumn(PlanColumn column) {
    // Maps by the distance from B: CD comes 6 after B in the plan and so gives the column 6 after
    // RankColumn::B. B to Stamina must keep the same order in both enums, and no column outside
    // that run may be passed.
    return static_cast<RankColumn>(static_cast<int>(RankColumn::B) +
                                   (static_cast<int>(column) - static_cast<int>(PlanColumn::B)));
}

QString joined(const std::vector<QStringList>& lines, QString (*line)(const QStringList&)) {
    QString text;
    for (const QStringList& fields : lines) text += line(fields);
    return text;
}

}  // namespace

QString planHeading(PlanColumn column) {
    switch (column) {
        case PlanColumn::Id:
            return QStringLiteral("ID");
        case PlanColumn::Mare:
            return QStringLiteral("Mare");
        case PlanColumn::Stallion:
            return QStringLiteral("Stallion");
        case PlanColumn::Book:
            return QStringLiteral("Book");
        case PlanColumn::Duplicates:
            return QStringLiteral("Duplicates");
        case PlanColumn::Cost:
            return QStringLiteral("|CD - target|");
        case PlanColumn::Note:
            return QStringLiteral("Note");
        default:
            return columnHeading(figureColumn(column));
    }
}

QString planCell(const PlanRow& row, PlanColumn column, const BookLimits& books) {
    switch (column) {
        case PlanColumn::Id:
            return QString::number(row.mareId);
        case PlanColumn::Mare:
            return row.mare;
        case PlanColumn::Note:
            // Why she has no stallion first, then why her pin does not hold and her note.
            if (row.note.isEmpty()) return row.reason;
            return row.reason.isEmpty() ? row.note : row.reason + QStringLiteral("; ") + row.note;
        default:
            break;
    }
    // The columns below need a foal, so they are blank without a stallion. ID, Mare and Note were
    // answered above because they hold for a mare without one too.
    if (!row.planned() || !row.source) return QString();
    switch (column) {
        case PlanColumn::Stallion:
            return row.stallion();
        case PlanColumn::Book:
            return QString::number(books.limitOf(row.stallion()));
        case PlanColumn::Duplicates:
            return duplicatesText(row.duplicates);
        case PlanColumn::Cost:
            return exactText(row.cost);
        default:
            return cellText(*row.source, row.foal, figureColumn(column));
    }
}

QStringList planCsvHeadings() {
    return {"mareId",
            "mare",
            "stallion",
            "sire",
            "siresSire",
            "damSire",
            "siresSiresSire",
            "siresDamSire",
            "damSiresSire",
            "damsDamSire",
            "B",
            "I",
            "C",
            "S",
            "P",
            "total",
            "cd",
            "di",
            "speed",
            "stamina",
            "diExact",
            "cdExact",
            "duplicates",
            "cost"};
}

QStringList planCsvFields(const PlanRow& row) {
    QStringList fields = {QString::number(row.mareId), row.mare};
    // Padded to the number of headings so that later columns stay in line: 2 fields and 22 blanks
    // make 24, and csv() puts the reason after them.
    if (!row.planned() || !row.source) {
        while (fields.size() < planCsvHeadings().size()) fields << QString();
        return fields;
    }
    fields << cellText(*row.source, row.foal, RankColumn::Name);
    // Runs over the ancestors by enum value, so Sire to DamsDamSire must stay in the order of the
    // headings.
    for (int c = int(RankColumn::Sire); c <= int(RankColumn::DamsDamSire); ++c)
        fields << cellText(*row.source, row.foal, RankColumn(c));
    // CD and DI as the window's cells show them: their first five characters.
    for (const QString& figure : shownFigures(row.source->figures(row.foal)))
        fields << figureText(figure);
    fields << cellText(*row.source, row.foal, RankColumn::DiExact)
           << cellText(*row.source, row.foal, RankColumn::CdExact) << duplicatesText(row.duplicates)
           << exactText(row.cost);
    return fields;
}

QString csvLines(const std::vector<QStringList>& lines) { return joined(lines, csvLine); }

QString tsvLines(const std::vector<QStringList>& lines) { return joined(lines, tsvLine); }

PlanModel::PlanModel(QObject* parent) : QAbstractTableModel(parent) {}

void PlanModel::setPlan(Plan plan, BookLimits books) {
    // The reset makes attached views drop their indexes and selection, as the new plan may have
    // other rows.
    beginResetModel();
    m_plan = std::move(plan);
    m_books = std::move(books);
    endResetModel();
}

int PlanModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no rows below them.
    return parent.isValid() ? 0 : static_cast<int>(m_plan.rows.size());
}

int PlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant PlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PlanColumn column = static_cast<PlanColumn>(index.column());
    const PlanRow& row = m_plan.rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return planCell(row, column, m_books);
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == PlanColumn::Id || column == PlanColumn::Book ||
                            (column >= PlanColumn::B && column <= PlanColumn::Stamina) ||
                            column == PlanColumn::Cost;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::ToolTipRole && column == PlanColumn::Note)
        return planCell(row, column, m_books);
    if (role == Qt::ToolTipRole && column == PlanColumn::Book && row.planned())
        return QStringLiteral("The most mares %1 may take in this plan").arg(row.stallion());
    return {};
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return planHeading(static_cast<PlanColumn>(section));
}

Qt::ItemFlags PlanModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only a row with a stallion has a limit to edit. The index is tested first, as an invalid one
    // has row -1.
    if (index.isValid() && static_cast<PlanColumn>(index.column()) == PlanColumn::Book &&
        m_plan.rows[static_cast<size_t>(index.row())].planned())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PlanModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    bool ok = false;
    const int limit = value.toString().trimmed().toInt(&ok);
    // 0 is allowed and gives him no mares; "-1", "x" and an empty text are refused, and the cell
    // keeps its limit.
    if (!ok || limit < 0) return false;
    const QString stallion = m_plan.rows[static_cast<size_t>(index.row())].stallion();
    // The name was copied out first, as a connected slot may replace the plan. m_books is not
    // touched here.
    emit bookChanged(stallion, limit);
    return true;
}

QString PlanModel::tsvOf(const std::vector<int>& rows) const {
    std::vector<QStringList> lines(1);
    for (int c = 0; c < kColumns; ++c) lines[0] << planHeading(static_cast<PlanColumn>(c));
    for (const int r : rows) {
        // Rows outside the plan are skipped; when none is left, the heading line alone comes back.
        if (r < 0 || r >= rowCount()) continue;
        QStringList line;
        for (int c = 0; c < kColumns; ++c)
            line << planCell(m_plan.rows[static_cast<size_t>(r)], static_cast<PlanColumn>(c),
                             m_books);
        lines.push_back(line);
    }
    return tsvLines(lines);
}

QString PlanModel::csv() const {
    // The reason goes last in the heading and in the rows alike, as column 25.
    std::vector<QStringList> lines{planCsvHeadings() << QStringLiteral("reason")};
    for (const PlanRow& row : m_plan.rows) lines.push_back(planCsvFields(row) << row.reason);
    return csvLines(lines);
}
