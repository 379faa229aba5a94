/*
 * Ties a table, its message line and its buttons to one set of callbacks, so that a key, a
 * double-click and a button lead to the same action. Each callback may be empty, and is tested
 * before it is called. An export goes from askAndExport, which finds the path, to exportTo, which
 * runs writeCsv and turns a FileError into a message box.
 */
#include "shared/row_table_panel.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include "shared/file_error.h"
#include "shared/row_table.h"

MessageLine::MessageLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("message"));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(160, 0, 0));
    setPalette(red);
    hide();
}

void MessageLine::say(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
}

RowTablePanel::RowTablePanel(QWidget* window, const QString& tableName, QAbstractItemModel* model,
                             Actions actions)
    : RowTablePanel(window, makeRowTable(window, tableName, model), std::move(actions)) {}

RowTablePanel::RowTablePanel(QWidget* window, QTableView* table, Actions actions)
    : QObject(window),
      m_window(window),
      m_actions(std::move(actions)),
      m_table(table),
      m_message(new MessageLine(window)) {
    // Keys without an action are left to the view.
    new TableKeys(m_table, m_actions.open, m_actions.copy);
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Both the cell and the table must allow the edit. A table from makeRowTable has no edit
        // triggers, so there a double-click opens the row even if the model marks the cell
        // editable.
        const bool edits = (index.flags() & Qt::ItemIsEditable) &&
                           (m_table->editTriggers() & QAbstractItemView::DoubleClicked);
        if (m_actions.open && !edits) m_actions.open();
    });
}

QPushButton* RowTablePanel::button(const QString& name, const QString& caption,
                                   std::function<void()> click) {
    auto* b = new QPushButton(caption, m_window);
    b->setObjectName(name);
    // In a QDialog a push button is auto-default unless told otherwise, and would then take Enter.
    b->setAutoDefault(false);
    // With the panel as context, the connection ends when the panel is destroyed, so click cannot
    // run on a panel that is gone.
    connect(b, &QPushButton::clicked, this, [click = std::move(click)] {
        if (click) click();
    });
    return b;
}

QPushButton* RowTablePanel::openButton(const QString& name, const QString& caption) {
    return button(name, caption, [this] {
        if (m_actions.open) m_actions.open();
    });
}

QPushButton* RowTablePanel::copyButton(const QString& name, const QString& caption) {
    return button(name, caption, [this] {
        if (m_actions.copy) m_actions.copy();
    });
}

QPushButton* RowTablePanel::exportButton(const QString& name, const QString& caption) {
    return button(name, caption, [this] { askAndExport(); });
}

void RowTablePanel::askAndExport() {
    // Without exportName the file name is empty, and the dialog starts at the home folder itself.
    const QString path = QFileDialog::getSaveFileName(
        m_window, m_actions.exportTitle,
        QDir::home().filePath(m_actions.exportName ? m_actions.exportName() : QString()),
        tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) exportTo(path);
}

void RowTablePanel::exportTo(const QString& path) {
    // Only FileError is handled here; any other exception from writeCsv leaves this method.
    try {
        if (m_actions.writeCsv) m_actions.writeCsv(path);
    } catch (const FileError& e) {
        QMessageBox::critical(m_window, tr("File Error"), e.message());
    }
}
