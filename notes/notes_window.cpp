/*
 * Shows the breeder's notes in a sortable, filterable table, from which a note can be deleted or
 * its horse opened. Rows go from the maker function given to the constructor through the model and
 * then the proxy to the table, so an index taken from the table counts proxy rows and must pass
 * through mapToSource before it picks a NoteRow. After a deletion the whole list is made again by
 * refresh(), which also sets the message line.
 */
#include "notes/notes_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "shared/added_window.h"
#include "shared/row_table_panel.h"

namespace {

// In the order of noteFields(): data() uses the column number as the index into those texts, so a
// caption moved here alone would head the wrong values.
const char* const kCaptions[] = {"Kind",       "ID",  "Name", "Left out",
                                 "Must breed", "Pin", "Note", "In export"};
// Must equal the number of captions above, since headerData() checks a section against it before
// it reads the array.
constexpr int kColumns = 8;

}  // namespace

// The reset makes the proxy and the table drop their indexes and selection, so row numbers or
// references taken before it must not be used after.
void NotesModel::setRows(std::vector<NoteRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int NotesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int NotesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant NotesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const NoteRow& row = m_rows[size_t(index.row())];
    // A number here makes the proxy sort 9 before 10; as texts "10" would come first. The other
    // columns sort by their text.
    if (role == Qt::UserRole && index.column() == 1) return row.id;
    if (role == Qt::DisplayRole || role == Qt::UserRole || role == Qt::ToolTipRole)
        return noteFields(row).value(index.column());
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignRight);
    return {};
}

QVariant NotesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return {};
    return QString::fromLatin1(kCaptions[section]);
}

NotesWindow::NotesWindow(std::shared_ptr<BreederNotes> notes,
                         std::function<std::vector<NoteRow>()> rows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_notes(std::move(notes)), m_rows(std::move(rows)) {
    setObjectName(QStringLiteral("Notes"));
    setWindowTitle(tr("Notes"));
    m_model = new NotesModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::UserRole);
    // -1 matches the filter against every column, so typing "yes" keeps a row with that text in
    // any of its columns.
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("&Filter:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(tr("any text of a row"));
    label->setBuddy(m_filter);
    connect(m_filter, &QLineEdit::textChanged, m_proxy,
            &QSortFilterProxyModel::setFilterFixedString);
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    layout->addLayout(top);

    RowTablePanel::Actions actions;
    actions.open = [this] { openCurrent(); };
    m_panel = new RowTablePanel(this, QStringLiteral("notesTable"), m_proxy, std::move(actions));
    m_table = m_panel->table();
    m_table->verticalHeader()->hide();
    // Column 6 counts from 0 in the order of kCaptions.
    m_table->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);  // the note
    m_table->installEventFilter(this);
    layout->addWidget(m_table, 1);

    m_message = m_panel->messageLine();
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_panel->openButton(QStringLiteral("open"), tr("&Open")));
    buttons->addWidget(
        m_panel->button(QStringLiteral("delete"), tr("&Delete"), [this] { deleteSelected(); }));
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(900, 480);
    makeAddedWindow(this);
    // Comes last because refresh() uses the table and the message line made above.
    refresh();
}

void NotesWindow::refresh() {
    m_model->setRows(m_rows ? m_rows() : std::vector<NoteRow>());
    m_table->resizeColumnsToContents();
    // While the notes are read-only their problem stays in view; otherwise an earlier message is
    // cleared.
    showMessage(m_notes->readOnly() ? m_notes->problem()->message() : QString());
}

void NotesWindow::deleteSelected() {
    // Holds copies, not row numbers, and each note is removed by its name or ID, so the sorting
    // and filtering of the table don't matter while the loop runs.
    std::vector<NoteRow> doomed;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        doomed.push_back(m_model->rows()[size_t(m_proxy->mapToSource(index).row())]);
    // With no whole row selected, the current cell's row is taken instead.
    if (doomed.empty() && m_table->currentIndex().isValid())
        doomed.push_back(
            m_model->rows()[size_t(m_proxy->mapToSource(m_table->currentIndex()).row())]);
    QString error;
    for (const NoteRow& row : doomed) {
        error = row.stallion ? m_notes->removeStallion(row.name) : m_notes->removeHorse(row.id);
        // The first refusal ends the loop: if the second of three rows is refused, the first stays
        // removed and the third is not tried.
        if (!error.isEmpty()) break;
    }
    // Runs after a refusal too, as earlier rows may be gone, and before the error is shown,
    // because refresh() overwrites the message line.
    refresh();
    if (!error.isEmpty()) showMessage(error);
}

void NotesWindow::openCurrent() {
    const QModelIndex index = m_table->currentIndex();
    if (!index.isValid()) return;
    const NoteRow& row = m_model->rows()[size_t(m_proxy->mapToSource(index).row())];
    if (row.stallion || !row.inExport) {
        showMessage(row.stallion ? tr("%1 is a stallion of the sire list").arg(row.name)
                                 : tr("ID %1 is not in the current export").arg(row.id));
        return;
    }
    if (m_open) m_open(row.id);
}

void NotesWindow::showMessage(const QString& text) { m_message->say(text); }

bool NotesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The filter watches the table alone, so Delete typed in the filter box still edits its
        // text. Returning true keeps the key from the table.
        if (key == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
