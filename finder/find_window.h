#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class BreederNotes;

class StudBook;

class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class FindModel;

// "Find Horse": a text box and the list of every horse whose name contains its text, ignoring
// case, in file order. Enter in the box or the list, or a double-click, chooses a row: a horse
// that a lookup of its ID reaches is handed to show; any other gets a message and nothing else.
class FindWindow : public QWidget {
    Q_OBJECT
public:
    explicit FindWindow(std::function<void(qint32)> show, QWidget* parent = nullptr);
    ~FindWindow() override;

    // The horses to search; the list is filtered again at once.
    void setBook(std::shared_ptr<const StudBook> book);
    // Shows the window, raised, with the text selected for a new search.
    void open();
    // Adds a Note column after the others: the note of each horse as it shows for its name now
    // (BreederNotes::horse(id).shownNote), asked when shown, so that a change shows at once.
    void setNotes(std::shared_ptr<const BreederNotes> notes);
    // A right-click on a row shows the entries that fill adds for the horse of that ID.
    void setRowMenu(std::function<void(QMenu* menu, qint32 id)> fill);
    // The notes changed: the Note column is shown again.
    void notesChanged();

    QLineEdit* findText() const { return m_text; }
    QTableView* findList() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    // Chooses the row of the list (a row of the filtered list, from 0).
    void choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter();
    void chooseCurrent();

    std::function<void(qint32)> m_show;
    std::function<void(QMenu*, qint32)> m_fillMenu;
    std::shared_ptr<const StudBook> m_book;
    FindModel* m_model = nullptr;
    QLineEdit* m_text = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_count = nullptr;
};
