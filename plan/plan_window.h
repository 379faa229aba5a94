#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "dosage/dosage.h"
#include "plan/plan.h"
#include "plan/plan_model.h"
#include "shared/data_paths.h"
#include "shared/row_table_panel.h"

class BandEditor;
class BreederNotes;
class PlanModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
struct StallionNote;
class QPushButton;
class QSpinBox;
class QTableView;

// The breeding plan: my mares (kept between runs), a band, a target CD and book limits, and the
// table of the stallion chosen for each mare with the foal's figures. Problems (an ID that is no
// mare, a band upside down, a file that cannot be read) show in the window's message line.
class PlanWindow : public QWidget {
    Q_OBJECT
public:
    // Keeps a reference to table, which must outlive the window. books and sires: the stud book
    // and the sire list of the data folder; notes: its breeder's notes, which keep my mares, the
    // own bands and the stallions' books. All are shared with the other windows.
    PlanWindow(const ChefTable& table, DataPaths paths, std::shared_ptr<StudBookShelf> books,
               std::shared_ptr<SireListShelf> sires, std::shared_ptr<BreederNotes> notes,
               QWidget* parent = nullptr);
    ~PlanWindow() override;

    // Called with the foal's seven ancestors (Text3 to Text9) of the row the user opens.
    void setOpenHandler(std::function<void(const AncestorNames&)> handler) {
        m_open = std::move(handler);
    }
    // Gives the ID of the horse the main window shows (0 for none), for "Add shown mare".
    void setShownHorse(std::function<qint32()> shownId);

    // My mares: adds an ID (looked up at once; one that is no mare is named and not added),
    // adds the shown horse, removes the selected entries.
    void addMare(qint32 id);
    void addShownMare();
    void removeSelectedMares();
    const std::vector<qint32>& mareIds() const { return m_plans.mareIds(); }
    // My mares looked up again, as a new export names them.
    void refreshMares() { loadMares(); }

    // Makes the plan from the window's choices.
    void makePlan();
    // The band the four range boxes give, or its problem in error.
    Band currentBand(QString* error) const;
    // Keeps the current band as an own band; forgets the own band chosen in the band box.
    void keepBand();
    void forgetBand();

    void openCurrent();
    void copySelection();
    // The right-click menu of a plan row: the mare's "Leave out", "Must breed", "Note...", "Pin"
    // (her stallion now) or "Unpin", and the stallion's own mark and note. Each entry writes the
    // notes and makes the plan again. The caller owns the menu.
    QMenu* rowMenu(int row);
    // Writes the plan as CSV (UTF-8) to path; a FileError shows in a message box.
    void exportCsv(const QString& path);

    // Controls, for tests.
    PlanModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QListWidget* mareList() const { return m_mareList; }
    QLineEdit* mareIdBox() const { return m_mareIdBox; }
    QComboBox* bandBox() const { return m_bandBox; }
    QLineEdit* rangeBox(int which) const;  // 0 DI from, 1 DI to, 2 CD from, 3 CD to
    QLineEdit* targetBox() const { return m_targetBox; }
    QSpinBox* bookBox() const { return m_bookBox; }
    QCheckBox* duplicatesBox() const { return m_duplicatesBox; }
    QCheckBox* daughtersBox() const { return m_daughtersBox; }
    QPushButton* planButton() const { return m_planButton; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* booksLabel() const { return m_booksLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createMares();
    QWidget* createChoices();
    void createTable();

    void loadMares();
    // Shows why the notes could not take a change; false then.
    bool noteChanged(const QString& error);
    void stallionBook_Change(const QString& stallion, int limit);
    void showBooks();
    void showMessage(const QString& text);
    // Writes a change of a mare's note and plans again; a refusal is shown.

    std::shared_ptr<BreederNotes> m_notes;
    BreedingPlanModel m_plans;
    std::function<void(const AncestorNames&)> m_open;
    std::function<qint32()> m_shownId;
    bool m_planned = false;  // a plan is shown; a change of book limit makes it again

    QListWidget* m_mareList = nullptr;
    QLineEdit* m_mareIdBox = nullptr;
    BandEditor* m_band = nullptr;
    QComboBox* m_bandBox = nullptr;
    QLineEdit* m_targetBox = nullptr;
    QSpinBox* m_bookBox = nullptr;
    QCheckBox* m_duplicatesBox = nullptr;
    QCheckBox* m_daughtersBox = nullptr;
    QPushButton* m_planButton = nullptr;
    QLabel* m_booksLabel = nullptr;
    MessageLine* m_message = nullptr;
    RowTablePanel* m_panel = nullptr;
    PlanModel* m_model = nullptr;
    QTableView* m_table = nullptr;
};
