#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "notes/note_rows.h"
#include "shared/row_table_panel.h"

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

// The rows of the notes window, in the order noteRows gives; sorted and filtered by a proxy.
class NotesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<NoteRow> rows);
    const std::vector<NoteRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The texts of noteFields; Qt::UserRole gives the sort key (the ID as a number).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<NoteRow> m_rows;
};

// "Notes": every note of the data folder with its marks and whether the horse or stallion is in
// the current export; sort by a heading, filter by any text, delete notes, open a horse in the
// main window.
class NotesWindow : public QWidget {
    Q_OBJECT
public:
    // notes: shared with the other windows. rows: makes the rows of the notes now (it asks the
    // stud book and the sire list).
    NotesWindow(std::shared_ptr<BreederNotes> notes, std::function<std::vector<NoteRow>()> rows,
                QWidget* parent = nullptr);

    // Called with the ID of the horse the user opens.
    void setOpenHandler(std::function<void(qint32)> open) { m_open = std::move(open); }
    // Reads the rows again (the notes changed elsewhere, or a new export).
    void refresh();
    // Removes the notes of the selected rows; a refusal shows in the message line.
    void deleteSelected();
    // Opens the horse of the current row; a stallion or a horse not in the export opens nothing.
    void openCurrent();

    QTableView* table() const { return m_table; }
    QLineEdit* filterBox() const { return m_filter; }
    QLabel* messageLabel() const { return m_message; }
    NotesModel* model() const { return m_model; }
    QSortFilterProxyModel* proxy() const { return m_proxy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMessage(const QString& text);

    std::shared_ptr<BreederNotes> m_notes;
    std::function<std::vector<NoteRow>()> m_rows;
    std::function<void(qint32)> m_open;
    NotesModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableView* m_table = nullptr;
    MessageLine* m_message = nullptr;
    RowTablePanel* m_panel = nullptr;
};
