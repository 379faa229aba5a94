#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "app/main_window_host.h"
#include "breeding/breeding_record.h"
#include "breeding/chunk_store.h"
#include "dosage/pedigree_text.h"
#include "mating/main_window_access.h"
#include "shared/edit_guard.h"

class QKeySequence;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TextBox;
class SubForm;
class QAction;
class QMenu;
class Workspace;

// The program's main window: the lineage chart, the dosage grid and figures, the ID box and the
// buttons, over the workspace of one data folder. Creating it runs the start-up sequence and the
// chunk check; started() tells whether the window may be shown.
class MainForm : public QWidget, public MainWindowAccess, public MainWindowHost {
    Q_OBJECT
public:
    // workspace must outlive the window (or be replaced by useWorkspace first).
    explicit MainForm(Workspace& workspace, QWidget* parent = nullptr);
    ~MainForm() override;

    // False when a reference file could not be reached: the window must not be shown.
    bool started() const { return m_started; }
    Workspace& workspace() const { return *m_workspace; }
    // Shows the horses of another data folder, as a start on it would: its reference files read,
    // its chunks checked (cut with the progress window when its breeding file is new), its
    // breeding file watched, the chart, the cells and the ID box emptied. When a reference file
    // cannot be reached its "File Error" message is shown and the window stays on the workspace
    // it had: false then. workspace must outlive the window (or be replaced first).
    bool useWorkspace(Workspace& workspace);

    void showdosage() override;
    void hupdate();
    void clear();

    // Additions reach the window through MainWindowHost, never through the boxes' own keys.
    QAction* addMenuAction(const QString& text, const QKeySequence& key,
                           std::function<void()> handler) override;
    // Shows a hypothetical foal as "Hypo Mate" leaves it: the seven sire-line names (Text3 to
    // Text9) in the chart, the horse's box pale yellow with " New Foal", the ID box and every
    // cell emptied, then the figures.
    void showMating(const std::array<QString, 7>& names);
    // Looks up a horse as GO does. An ID the ID box can hold goes through the box and GO; a
    // longer one is looked up directly and leaves the box empty.
    void lookUp(qint32 id);
    // The horse or foal as the window shows it, for the copy (F8).
    PedigreeView shownPedigree() const override;
    // The ID the last lookup asked for while the chart still shows that lookup; 0 when none was
    // made or a foal has been shown since.
    qint32 shownId() const override;

    // MainWindowHost
    void openHorse(qint32 id) override;
    void openMating(const std::array<QString, 7>& names) override;
    std::optional<BreedingRecord> shownHorse() const override;
    QColor horseColour() const override;

signals:
    // A lookup or a foal changed what the chart shows.
    void shownChanged();
    // The right-click menu is about to show.
    void menuAboutToShow();

public:
    // Controls by their names, for the entry window and for tests.
    QPlainTextEdit* chartBox(int n) const;  // Text2 to Text9
    QLineEdit* ageSex() const { return m_ageSex; }
    QLineEdit* indicator() const { return m_indicator; }
    QLineEdit* pt(int i) const { return m_pt[static_cast<size_t>(i)]; }
    TextBox* searchID() const { return m_searchID; }
    QPushButton* goButton() const { return m_go; }
    QPushButton* hypoMate() const { return m_hypoMate; }
    SubForm* subForm() const { return m_subForm; }

    const QString& lastGoodText() const { return m_lastGood; }
    const EditGuard<qint32>& searchGuard() const { return m_guard; }
    // The values the progress bar took during the last cut, in order.
    const std::vector<int>& progressValues() const { return m_progressValues; }
    bool splashShown() const { return m_splashShown; }

    // MainWindowAccess
    QString chartText(int box) const override;
    void setChartText(int box, const QString& text) override;
    void setAgeSexText(const QString& text) override;
    void setText2Colour(const QColor& colour) override;
    void setAgeSexColour(const QColor& colour) override;
    void setSearchIDText(const QString& text) override;
    void setPT(int index, const QString& text) override;
    void setBusy(bool busy) override;
    QPoint outerTopLeft() const override;
    QWidget* widget() override { return this; }

    // Handlers, public so that tests can drive them as the window system does.
    void GO_Click();
    void HypoMate_Click();
    void searchID_KeyPress(int& code);
    void searchID_KeyDown(int keyCode);
    void searchID_Change();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The window's name, caption and size and all its controls (app/main_window_controls.cpp).
    void createControls();
    void createChart();
    void createGrid();
    void createFigures();
    void createEntryControls();
    void createDecoration();
    // Shows own (a chart box's Copy and Select All) with the window's right-click menu below it,
    // at globalPos; deletes own.
    void showChartMenu(QMenu* own, const QPoint& globalPos);
    // The workspace's cut shown with the progress window, its failures in a message box.
    void useCutsOf(Workspace& workspace);

    bool startUp();
    void chunkCheck();
    // Cuts with the progress window shown; steps as ChunkStore::cut.
    void splitbreeding(const CutSteps& steps = {});
    void missingchef();
    void missingsires();
    void missingbreeding();
    void showFileError(const QString& text);
    bool isdigits(const QString& text);

    Workspace* m_workspace;
    bool m_started = false;
    qint32 m_searchedId = 0;
    BreedingRecord m_record;
    QString m_lastGood;
    EditGuard<qint32> m_guard;
    std::vector<int> m_progressValues;
    bool m_splashShown = false;
    std::array<QString, 8> m_chartTexts;  // Text2 to Text9 whole; a box may show less

    std::array<QPlainTextEdit*, 8> m_chart{};  // Text2 to Text9
    QLineEdit* m_ageSex = nullptr;
    std::array<QLineEdit*, 45> m_pt{};
    std::array<QLineEdit*, 15> m_text16{};
    TextBox* m_searchID = nullptr;
    QPushButton* m_go = nullptr;
    QPushButton* m_hypoMate = nullptr;
    QLineEdit* m_indicator = nullptr;
    QLabel* m_label1 = nullptr;
    SubForm* m_subForm = nullptr;
};
