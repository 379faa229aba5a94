/*
 * Filters the stud book by the typed text and hands the ID of a chosen horse to the callback given
 * at construction. A change of the text or of the book ends in filter, which gives the model a new
 * set of entry numbers. Double-click, Return and Enter end in choose, which turns a list row back
 * into a book entry. The list stays empty until setBook has supplied a book, and the Note column
 * exists only once setNotes has supplied notes.
 */
#include "finder/find_window.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QVBoxLayout>

#include "breeding/stud_book.h"
#include "finder/found_horses.h"
#include "notes/breeder_notes.h"
#include "shared/added_window.h"

// The filtered rows of the book; texts are made only for the rows the view paints.
class FindModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows are entry numbers in this very book, so both are replaced inside one model reset:
    // the view never reads old numbers against a new book. A null book comes with no rows.
    void reset(std::shared_ptr<const StudBook> book, std::vector<qsizetype> rows) {
        beginResetModel();
        m_book = std::move(book);
        m_rows = std::move(rows);
        endResetModel();
    }
    // Translates a row of the filtered list into an entry number of the book. The row is not
    // checked here, so callers pass one from 0 to rowCount() - 1.
    qsizetype entry(int row) const { return m_rows[size_t(row)]; }
    const StudBook* book() const { return m_book.get(); }
    // Needs a full reset because the column count changes, from 6 to 7 when the first notes
    // arrive.
    void setNotes(std::shared_ptr<const BreederNotes> notes) {
        beginResetModel();
        m_notes = std::move(notes);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kFoundColumns + (m_notes ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !m_book) return {};
        const qsizetype entry = m_rows[size_t(index.row())];
        // Column 6 exists only while m_notes is set (see columnCount), so the pointer can be used
        // without a test. The tooltip gives the same text, for a note wider than its column.
        if (index.column() == kFoundColumns)
            return role == Qt::DisplayRole || role == Qt::ToolTipRole
                       ? QVariant(m_notes->horse(m_book->id(entry))
                                      .shownNote(m_book->text(m_book->name(entry))))
                       : QVariant();
        if (role == Qt::DisplayRole) return foundText(*m_book, entry, FoundColumn(index.column()));
        if (role == Qt::TextAlignmentRole && index.column() == int(FoundColumn::Id))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == kFoundColumns ? QStringLiteral("Note")
                                            : foundHeadings().value(section);
        return {};
    }

private:
    std::shared_ptr<const BreederNotes> m_notes;
    std::shared_ptr<const StudBook> m_book;
    std::vector<qsizetype> m_rows;
};

FindWindow::FindWindow(std::function<void(qint32)> show, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_show(std::move(show)) {
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find Horse"));
    resize(620, 400);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setPlaceholderText(QStringLiteral("Part of a name"));
    // Key presses in the box and in the list go through eventFilter before the widgets see them,
    // so Enter works the same in both.
    m_text->installEventFilter(this);

    m_model = new FindModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("findList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Fixed row heights keep a list of 100,000 rows quick.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->installEventFilter(this);
    // One width for each FoundColumn, in enum order. They add up to 580 of the window's 620
    // pixels, and the stretched last column takes what is left. A column added to the enum needs a
    // width here and in setNotes, or it gets 0.
    const int widths[kFoundColumns] = {60, 170, 40, 50, 130, 130};
    for (int c = 0; c < kFoundColumns; ++c) m_list->setColumnWidth(c, widths[c]);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("findCount"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_list);
    layout->addWidget(m_count);

    connect(m_text, &QLineEdit::textChanged, this, &FindWindow::filter);
    connect(m_list, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    makeAddedWindow(this);
}

FindWindow::~FindWindow() = default;

void FindWindow::setNotes(std::shared_ptr<const BreederNotes> notes) {
    m_model->setNotes(std::move(notes));
    // The other columns keep their widths; the note takes the room the window gains.
    const int widths[kFoundColumns] = {60, 170, 40, 50, 130, 130};
    // Dam-Sire was the stretched last column until now; it goes back to 130, as the stretching
    // passes to Note.
    for (int c = 0; c < kFoundColumns; ++c) m_list->setColumnWidth(c, widths[c]);
    if (!hasRememberedPlace(this)) resize(820, height());
}

// Call this once for a window: each call adds a connection, and a second one would open the menu
// twice for one click.
void FindWindow::setRowMenu(std::function<void(QMenu*, qint32)> fill) {
    m_fillMenu = std::move(fill);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        // The view reports the position in viewport coordinates, which is what indexAt expects and
        // why the viewport, not the list, maps it to the screen below.
        const QModelIndex index = m_list->indexAt(at);
        if (!index.isValid() || !m_model->book() || !m_fillMenu) return;
        // The menu lives only until exec returns, so fill must not keep the pointer. If fill adds
        // nothing, no menu opens.
        QMenu menu(this);
        m_fillMenu(&menu, m_model->book()->id(m_model->entry(index.row())));
        if (!menu.isEmpty()) menu.exec(m_list->viewport()->mapToGlobal(at));
    });
}

// A repaint is enough, because data() asks for the note text each time. Without a model reset the
// current row and the scroll position stay as they were.
void FindWindow::notesChanged() { m_list->viewport()->update(); }

void FindWindow::setBook(std::shared_ptr<const StudBook> book) {
    m_book = std::move(book);
    filter();
}

// Does not filter again: the text and list of the last search are still there, and the first key
// typed replaces the selected text.
void FindWindow::open() {
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    m_text->selectAll();
}

void FindWindow::filter() {
    if (!m_book) {
        m_model->reset(nullptr, {});
        m_count->clear();
        return;
    }
    m_model->reset(m_book, m_book->matching(m_text->text()));
    m_count->setText(
        QStringLiteral("%1 of %2 horses").arg(m_model->rowCount()).arg(m_book->size()));
    // The reset left no current row. Making the first match current lets Enter choose it straight
    // after typing, and gives the arrow keys a place to start from.
    if (m_model->rowCount() > 0) m_list->setCurrentIndex(m_model->index(0, 0));
}

void FindWindow::choose(int row) {
    // With no current row chooseCurrent passes -1, so Enter on an empty list does nothing. Without
    // a book there are no rows either, so past this test the book pointer is set.
    if (row < 0 || row >= m_model->rowCount()) return;
    const StudBook& book = *m_model->book();
    const qsizetype entry = m_model->entry(row);
    // The callback gets only an ID, not the entry, so an entry that a lookup by ID would miss has
    // to stop here.
    if (!book.reachable(entry)) {
        QMessageBox box(QMessageBox::Information, windowTitle(),
                        QStringLiteral("%1 (ID %2) cannot be shown: a lookup of ID %2 does not "
                                       "reach it, because the breeding file holds this ID out of "
                                       "order or more than once.")
                            .arg(book.text(book.name(entry)))
                            .arg(book.id(entry)),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    m_show(book.id(entry));
}

void FindWindow::chooseCurrent() { choose(m_list->currentIndex().row()); }

bool FindWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        chooseCurrent();
        return true;
    }
    // Up and down in the text box move through the list.
    if (watched == m_text && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                              key == Qt::Key_PageDown)) {
        // The box keeps the focus, so typing can go on while the list moves. The copy passes
        // through this filter again with the list as the watched object, matches neither case and
        // so reaches the list. Modifiers are dropped: Shift+Down moves like Down.
        QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &copy);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
