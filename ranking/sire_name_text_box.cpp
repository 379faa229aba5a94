#include "ranking/sire_name_text_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

#include "ranking/name_choice.h"

SireNameBox::SireNameBox(QWidget* parent, std::function<void(const QString& name)> rank)
    : QObject(parent),
      m_rank(std::move(rank)),
      m_box(new QLineEdit(parent)),
      m_names(new QStringListModel(this)),
      m_completer(new QCompleter(m_names, this)) {
    m_box->setObjectName(QStringLiteral("nameBox"));
    m_box->setMaximumWidth(240);
    connect(m_box, &QLineEdit::returnPressed, this, [this] { m_rank(m_box->text()); });
    // One completer for the window's life, whose names are replaced when the sire list is read
    // again: a ranking reads it from inside the completer's own handling of the key or click
    // that chose the name.
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchStartsWith);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { m_rank(name); });
    m_box->setCompleter(m_completer);
    // Installed after the completer's own filter, so it sees the list's keys first.
    m_completer->popup()->installEventFilter(this);
}

void SireNameBox::setNames(QStringList names) {
    names.removeDuplicates();
    if (names != m_names->stringList()) m_names->setStringList(names);
}

bool SireNameBox::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list of completions is handled here, before the completer: it would hand Enter
    // to the box, which ranks and may put a new sire list into the list, and then rank once more
    // for the entry it had highlighted, looked up in the list as it is after that.
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QAbstractItemView* list = m_completer->popup();
            const QAbstractItemModel* shown = m_completer->completionModel();
            QStringList offered;
            for (int r = 0; r < shown->rowCount(); ++r)
                offered << shown->index(r, m_completer->completionColumn())
                               .data(m_completer->completionRole())
                               .toString();
            const QModelIndex highlighted = list->currentIndex();
            const QString name = enteredCompletion(
                highlighted.isValid() ? offered.value(highlighted.row()) : QString(), offered,
                m_box->text());
            list->hide();
            m_rank(name);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
