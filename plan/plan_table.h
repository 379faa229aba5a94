#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

#include "plan/plan.h"

// The columns of the plan table in the window.
enum class PlanColumn {
    Id,
    Mare,
    Stallion,
    Book,
    B,
    I,
    C,
    S,
    P,
    Total,
    CD,
    DI,
    Speed,
    Stamina,
    Duplicates,
    Cost,
    Note
};

QString planHeading(PlanColumn column);
// The text a cell shows: figures without their padding, the cost with four decimals, the reason
// in Note for a mare without a stallion, then her row's note. book is the stallion's limit.
QString planCell(const PlanRow& row, PlanColumn column, const BookLimits& books);

// The CSV headings of a plan: mareId, mare, stallion, the seven ancestors, the ten figures,
// diExact, cdExact, duplicates, cost.
QStringList planCsvHeadings();
// The values under planCsvHeadings(), the figures as the window's cells show them; a mare without
// a stallion has every column after her name empty.
QStringList planCsvFields(const PlanRow& row);

// Lines of fields joined by sep: CSV (RFC 4180 quoting, CRLF) or TSV (tabs and line breaks in a
// field turned into spaces, LF).
QString csvLines(const std::vector<QStringList>& lines);
QString tsvLines(const std::vector<QStringList>& lines);

// The rows of a plan for a table view, in the plan's order. The Book column is editable: a new
// limit is reported through bookChanged and shown once the plan is made again.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlanModel(QObject* parent = nullptr);

    void setPlan(Plan plan, BookLimits books);
    const Plan& plan() const { return m_plan; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The rows at these view rows with a heading line, as the table shows them.
    QString tsvOf(const std::vector<int>& rows) const;
    // Every row in the CSV form, with the reason of a mare without a stallion last.
    QString csv() const;

signals:
    // The user set a stallion's book limit in the table.
    void bookChanged(const QString& stallion, int limit);

private:
    Plan m_plan;
    BookLimits m_books;
};
