#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dosage/chef_table.h"
#include "ranking/candidate_filters_panel.h"
#include "ranking/candidates_panel.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"
#include "shared/data_paths.h"
#include "shared/row_table_panel.h"

class ColumnFitter;
class SireNameBox;
class DaughterCounter;
class DosagePlot;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class RankingModel;

// Lists every candidate mate with the foal's ancestors and figures: the stallions of the sire
// list for one mare (candidates Stallion), or the mares and fillies of the breeding data for one
// stallion (candidates Mare). The table sorts by a heading click and filters by a target band of
// DI and CD (a preset or the user's own, kept in the settings between runs), by duplicated
// ancestors and by a name; the plot shows the rows that pass and shades the band. Enter, a
// double-click or "Open" hands the row's ancestors to the open handler; Ctrl+C copies the selected
// rows, "Export CSV..." writes the table. Problems with the files show in the window, which keeps
// what could be read. Given the breeder's marks, it shows a Note column and hides the left-out
// candidates unless "Show left out" is ticked, which shows them greyed.
// With stallion candidates it also looks two generations ahead: for each stallion, how the mare's
// daughter by him would breed with the sire list (the "Daughter:" columns, which the plot can
// show instead of the foals), and "Best mates for her daughter by this stallion..." (Ctrl+D)
// opens a window of the same kind for that daughter.
class BestMatesWindow : public QWidget {
    Q_OBJECT
public:
    // Keeps a reference to table, which must outlive the window. books and sires: the stud book
    // and the sire list of the data folder, shared with the other windows. objectName names the
    // window (its kept size and place); empty for the window of its kind.
    BestMatesWindow(CandidateKind candidates, const ChefTable& table, DataPaths paths,
                    std::shared_ptr<StudBookShelf> books, std::shared_ptr<SireListShelf> sires,
                    QWidget* parent = nullptr, const QString& objectName = QString());
    ~BestMatesWindow() override;

    // Called with the foal's seven ancestors (Text3 to Text9) of the row the user opens.
    void setOpenHandler(std::function<void(const AncestorNames&)> handler);
    // The breeder's marks on the candidates, for the rankings made from now on: adds the Note
    // column.
    void setMarks(CandidateMarks marks);
    // A right-click on a row shows the entries that fill adds for its candidate: a mare by her ID
    // and name, a sire-list stallion by his name (ID 0).
    void setRowMenu(std::function<void(QMenu* menu, qint32 id, const QString& name)> fill);
    // The marks changed: the rows are filtered and shown again.
    void notesChanged();

    // Ranks for the horse with this ID (a mare or filly for stallion candidates, a horse or colt
    // for mare candidates); 0 empties the window. The ID box shows the ID.
    void rankForId(qint32 id);
    // Mare candidates only: ranks for the sire list's stallion of this name (upper-cased).
    void rankForStallionName(const QString& name);
    // Stallion candidates only: ranks for the daughter of the sire list's stallion of this name
    // and the mare (her record; a daughter herself has no ID), as a filly of the breeding file.
    void rankForDaughter(const QString& sire, const BreedingRecord& mare);
    // Stallion candidates only: opens (or shows again) the window of best mates for the daughter
    // of the current row's stallion and the mare ranked; returns it, or null when there is none.
    BestMatesWindow* openDaughter();
    // Ranks again for the same horse, reading the files again.
    void refresh();

    // Opens the current row; copies the selected rows; writes the shown rows as CSV to path
    // (a FileError shows in a message box).
    void openCurrent();
    void copySelection();
    void exportCsv(const QString& path);

    // Controls, for the main window's hookup and for tests.
    RankingModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    DosagePlot* plot() const { return m_plot; }
    QLineEdit* idBox() const { return m_idBox; }
    QLineEdit* nameBox() const { return m_nameBox; }  // null for stallion candidates
    QLineEdit* filterBox(int which) const;  // 0 DI from, 1 DI to, 2 CD from, 3 CD to, 4 name
    // The band presets: 0 the user's own band (the four boxes), 1 classic, 2 dual qualifier.
    QComboBox* bandChoice() const { return m_filters->bandChoice(); }
    QCheckBox* noCloseDuplicatesBox() const { return m_filters->noCloseDuplicates(); }
    QCheckBox* showLeftOutBox() const { return m_filters->showLeftOut(); }
    // What the plot's dots are: 0 the foals, 1 the best foal of each row's daughter (stallion
    // candidates only; null for mares).
    QComboBox* dotsChoice() const { return m_filters->dotsChoice(); }
    // Whether the daughters' two columns show (kept in the settings; stallion candidates only).
    QCheckBox* daughterColumnsBox() const { return m_filters->daughterColumns(); }
    QAction* daughterAction() const { return m_rows->daughterAction(); }
    QLabel* subjectLabel() const { return m_subject; }
    QLabel* countLabel() const { return m_filters->count(); }
    QLabel* messageLabel() const { return m_message; }
    QLabel* hintLabel() const { return m_hint; }

private:
    void createEntry();
    void createFilters();
    void createTable();
    void createButtons();

    void rankMaresFor(std::shared_ptr<const StudBook> book, const SireListRecord& side,
                      const QString& subject);
    void showRanking(Ranking ranking, const QString& subject);
    void showMessage(const QString& text);
    // An empty table and the text in the message line.
    void showEmpty(const QString& text);
    // The stud book; null, with the problem shown, when the chunk check refuses the chunk files.
    std::shared_ptr<const StudBook> readBook();
    void loadSireList();
    void applyFilter();
    void updateCount();
    // The hint line: the order shown, then the keys of the table.
    void updateHint();
    int currentIndex() const;
    // Ranks the stallions of the sire list for the mare (a record of the book or a daughter).
    void rankStallionsFor(const BreedingRecord& mare, const QString& subject);
    // The daughters' columns for the filter's band and duplicates choice, while the columns or
    // the plot show them; counted again only when those changed.
    void updateDaughters();
    // Shows or hides the daughters' columns as their box asks.
    void showDaughterColumns();

    CandidateKind m_candidates;
    const ChefTable& m_chefTable;
    DataPaths m_paths;
    std::function<void(const AncestorNames&)> m_open;
    std::shared_ptr<const CandidateMarks> m_marks;
    std::function<void(QMenu*, qint32, const QString&)> m_fillMenu;
    std::shared_ptr<StudBookShelf> m_books;
    std::shared_ptr<SireListShelf> m_sires;
    std::shared_ptr<const SireStallions> m_sireList;  // each stallion once
    QStringList m_sireListProblems;
    // What was ranked last, for refresh(): a horse's ID or a sire list name.
    qint32 m_id = 0;
    QString m_stallionName;
    // The daughter ranked last, for refresh(): her sire's name and her dam.
    std::optional<std::pair<QString, BreedingRecord>> m_daughterOf;

    // Stallion candidates: the mare of the rows, the sire list they index into, the source of
    // their texts, and the daughters' counter over the list with the filter last counted for.
    std::optional<BreedingRecord> m_mare;
    std::shared_ptr<const std::vector<SireListRecord>> m_mates;
    std::shared_ptr<RankingSource> m_source;
    std::unique_ptr<DaughterCounter> m_daughters;
    std::optional<std::pair<Band, bool>> m_daughterFilter;
    QPointer<BestMatesWindow> m_daughterWindow;

    RankingModel* m_model = nullptr;
    CandidateFiltersPanel* m_filters = nullptr;
    CandidatesPanel* m_rows = nullptr;
    ColumnFitter* m_fitter = nullptr;
    RowTablePanel* m_panel = nullptr;
    QTableView* m_table = nullptr;
    DosagePlot* m_plot = nullptr;
    QLineEdit* m_idBox = nullptr;
    QLineEdit* m_nameBox = nullptr;
    SireNameBox* m_sireNameBox = nullptr;  // null for stallion candidates
    QString m_bandError;
    QLabel* m_subject = nullptr;
    MessageLine* m_message = nullptr;
    QLabel* m_hint = nullptr;
};
