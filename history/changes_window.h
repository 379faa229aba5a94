#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "history/change_table.h"
#include "history/export_changes.h"
#include "shared/row_table_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class ChangeModel;

// "New in this export": what a breeding file brought, from the lists kept in the history folder
// (the newest first, an earlier one by choice). One tab each for the new foals (with their
// figures), the horses gone and the records changed, with their counts; a name filter over the
// horse, its sire and dam-sire, and the target band of best mates for the new foals. Enter or a
// double-click hands the horse's ID to the open handler; Ctrl+C copies the selected rows,
// "Export CSV..." writes the tab. A list that cannot be read is named in the window.
class ChangesWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChangesWindow(const QString& historyFolder, QWidget* parent = nullptr);
    ~ChangesWindow() override;

    // The box "Show after each new export": whether the window opens by itself after a new
    // export that brought changes; changed is called when the user ticks or clears it.
    void setShowAfterEachExport(bool shown, std::function<void(bool)> changed);

    // Called with the ID of the horse the user opens.
    void setOpenHandler(std::function<void(qint32)> handler) { m_open = std::move(handler); }

    // Reads the kept lists again and shows the newest. unkept: the last cut's changes when its
    // list could not be kept, shown first with the problem.
    void showLatest(const RecordedChanges* unkept = nullptr);

    void openCurrent();
    void copySelection();
    // Writes the tab's shown rows as CSV; a FileError shows in a message box.
    void exportCsv(const QString& path);

    QComboBox* exportChoice() const { return m_exportChoice; }
    QTabBar* kinds() const { return m_kinds; }
    QTableView* table() const { return m_table; }
    ChangeModel* model() const { return m_model; }
    QLineEdit* nameFilter() const { return m_nameFilter; }
    QCheckBox* bandBox() const { return m_bandBox; }
    QCheckBox* showAfterBox() const { return m_showAfter; }
    QLabel* countLabel() const { return m_count; }
    QLabel* messageLabel() const { return m_message; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void exportChoice_Activated(int index);
    void kinds_Changed(int index);
    void applyFilter();
    void updateCounts();

    QString m_historyFolder;
    std::function<void(qint32)> m_open;
    std::function<void(bool)> m_showAfterChanged;
    std::optional<ChangeTable> m_unkept;  // the last cut's changes that could not be kept
    QString m_unkeptProblem;
    QStringList m_lists;  // the kept lists, the newest first
    ChangeTable m_shown;  // the chosen export's changes

    QComboBox* m_exportChoice = nullptr;
    QTabBar* m_kinds = nullptr;
    QLineEdit* m_nameFilter = nullptr;
    QCheckBox* m_bandBox = nullptr;
    QCheckBox* m_showAfter = nullptr;
    QTableView* m_table = nullptr;
    ChangeModel* m_model = nullptr;
    QLabel* m_count = nullptr;
    MessageLine* m_message = nullptr;
    RowTablePanel* m_panel = nullptr;
};

// The rows of one kind of changes as a table: filtered and sorted by the core (arrangeChanges),
// the texts made when a cell is shown (changeCellText).
class ChangeModel : public QAbstractTableModel {
public:
    explicit ChangeModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Shows the rows of kind in table, in the list's order; table must outlive the model or be
    // replaced first.
    void setRows(ChangeKind kind, const ChangeTable* table);
    void setFilter(ChangeFilter filter);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    ChangeKind kind() const { return m_kind; }
    const std::vector<ChangeColumn>& columns() const { return m_columns; }
    // The list's lines; shown() holds indices into them.
    const ChangeList& changes() const;
    const std::vector<int>& shown() const { return m_shownRows; }
    std::size_t total() const { return m_table ? m_table->of(m_kind).size() : 0; }

private:
    void arrange();

    ChangeKind m_kind = ChangeKind::New;
    std::vector<ChangeColumn> m_columns = changeColumns(ChangeKind::New);
    const ChangeTable* m_table = nullptr;
    ChangeFilter m_filter;
    std::optional<ChangeColumn> m_sortColumn;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    std::vector<int> m_shownRows;
};
