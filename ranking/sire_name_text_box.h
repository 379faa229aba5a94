#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QCompleter;
class QLineEdit;
class QStringListModel;
class QWidget;

// The box of a sire list name, named "nameBox", which completes what is typed from the sire
// list's names (any case, from their start). Enter in the box, a click on a name of the list of
// completions or Enter there hands the name chosen to rank: Enter in the list takes the name
// highlighted, or the only one offered (enteredCompletion), before the completer would hand Enter
// to the box as well. Owned by the window.
class SireNameBox : public QObject {
public:
    SireNameBox(QWidget* parent, std::function<void(const QString& name)> rank);

    QLineEdit* box() const { return m_box; }
    // The names offered; the list the completer shows is reset only when they changed.
    void setNames(QStringList names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_rank;
    QLineEdit* m_box;
    QStringListModel* m_names;
    QCompleter* m_completer;
};
