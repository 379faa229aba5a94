#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "breeding/breeding_record.h"
#include "breeding/chunk_store.h"
#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "dosage/pedigree_text.h"
#include "history/export_changes.h"
#include "mating/main_window_access.h"
#include "shared/data_paths.h"
#include "shared/edit_guard.h"
#include "shared/help_text.h"

class QKeySequence;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TextBox;
class SubForm;
class BreedingWatcher;
class BestMatesWindow;
class FindWindow;
class PlanWindow;
class ChangesWindow;
class NotesWindow;
class HelpWindow;
class QAction;
class QTimer;
class QMenu;
struct HorseNote;
class BreederNotes;

// The program's main window: the lineage chart, the dosage grid and figures, the ID box and the
// buttons. Creating it runs the start-up sequence and the chunk check; started() tells whether
// the window may be shown.
class MainForm : public QWidget, public MainWindowAccess {
    Q_OBJECT
public:
    explicit MainForm(DataPaths paths, QWidget* parent = nullptr);
    ~MainForm() override;

    // False when a reference file could not be reached: the window must not be shown.
    bool started() const { return m_started; }

    void showdosage() override;
    void hupdate();
    void clear();

    // Additions reach the window through these, never through the boxes' own keys.
    // Adds an entry to the window's right-click menu, with a function key that works anywhere in
    // the window.
    // Returns the entry (owned by the window).
    QAction* addMenuAction(const QString& text, const QKeySequence& key,
                           std::function<void()> handler);
    // Shows a hypothetical foal as "Hypo Mate" leaves it: the seven sire-line names (Text3 to
    // Text9) in the chart, the horse's box pale yellow with " New Foal", the ID box and every
    // cell emptied, then the figures.
    void showMating(const std::array<QString, 7>& names);
    // Looks up a horse as GO does. An ID the ID box can hold goes through the box and GO; a
    // longer one is looked up directly and leaves the box empty.
    void lookUp(qint32 id);
    const DataPaths& paths() const { return m_paths; }
    // The horse or foal as the window shows it, for the copy (F8).
    PedigreeView shownPedigree() const;
    // The ID the last lookup asked for while the chart still shows that lookup; 0 when none was
    // made or a foal has been shown since.
    qint32 shownId() const;

signals:
    // The chunk files were cut again from a new breeding file.
    void chunksReplaced();
    // A cut compared the new chunk files with the ones it replaced (lastChanges() tells what
    // it found and where the list went).
    void changesRecorded();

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

    const ChefTable& chefTable() const { return m_chefTable; }
    // The stud book the added windows ask.
    const StudBookShelf& studBooks() const { return *m_books; }
    // The breeder's notes of the data folder, read on first use (my mares and bands moved from
    // the settings into them then); every window that shows or changes notes shares them.
    std::shared_ptr<BreederNotes> breederNotes();
    // The notes to show: the shared ones once opened, else the file as read on first use (so
    // that showing a note moves nothing from the settings).
    const BreederNotes& notesToShow();
    // Whether "New in this export" opens by itself after a new export, and the choice changed.
    bool showsChangesAfterExport();
    void setShowsChangesAfterExport(bool on);
    const QString& currentStamp() const { return m_currentStamp; }
    // What the last successful cut found against the chunk files it replaced (not compared for
    // a first cut, or before any cut).
    const RecordedChanges& lastChanges() const { return m_lastChanges; }
    // True while the list of what the last cut brought is being made: on the event loop, in
    // steps, after the cut (changesRecorded then tells it is done).
    bool recordingChanges() const { return m_recording != nullptr; }
    // A test seam: while held, the list being made takes no step.
    void holdRecording(bool held);
    const QString& lastGoodText() const { return m_lastGood; }
    const EditGuard<qint32>& searchGuard() const { return m_guard; }
    // The values the progress bar took during the last cut, in order.
    const std::vector<int>& progressValues() const { return m_progressValues; }
    bool splashShown() const { return m_splashShown; }
    // True while a change of the breeding file waits to settle before the chunks are cut again.
    bool breedingChangePending() const;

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
    void createChart();
    void createGrid();
    void createFigures();
    void createEntryControls();
    void createDecoration();
    void createAdditions();
    // addMenuAction with the entry's text and key from menuEntries().
    QAction* addMenuEntry(MenuCommand command, std::function<void()> handler);
    // Shows own (a chart box's Copy and Select All) with the window's right-click menu below it,
    // at globalPos; deletes own.
    void showChartMenu(QMenu* own, const QPoint& globalPos);
    // An added window: made by make on first use, kept, then shown and raised.
    template <class Window, class Make>
    Window* showAdded(QPointer<Window>& window, Make make);
    // The find window's horses: the current stud book, or the problem in a message box.
    void loadFoundHorses();
    // The record of the horse the chart shows, or nullptr (a foal, nothing, a failed lookup).
    const BreedingRecord* shownHorse() const;
    // Changes the note of horse (mares and fillies only when femaleOnly); a refusal, or no
    // horse, is said in a message box. False when nothing changed.
    bool changeNoteOf(const BreedingRecord* horse, bool femaleOnly,
                      const std::function<void(HorseNote&)>& change);
    // After a change of the notes: the marks ticked anew, a refusal said in a message box, else
    // the windows told. False when nothing changed.
    bool noteResult(const QString& problem);
    // The "Note" dialog for horse; its text is written when it closes with OK.
    void editNoteOf(const BreedingRecord* horse);
    // The entries of a find row's right-click menu for the horse with this ID.
    void fillNoteMenu(QMenu* menu, qint32 id);
    // Ticks "Leave out" and "Must breed" as the shown horse's note has them.
    void showNoteMarks();
    void noteChanged();

    bool startUp();
    void chunkCheck();
    // Makes the list of what a cut brought in steps on the event loop; null: none to make.
    void startRecording(std::unique_ptr<ChangeRecording> recording);
    void recordingStep();
    // Makes the rest of the list being made at once (before another cut, or the end).
    void finishRecording();
    void recordingDone();
    // Cuts with the progress window shown; steps as ChunkStore::cut.
    void splitbreeding(const CutSteps& steps = {});
    void watchBreedingFile();
    void breedingFileSettled();
    void missingchef();
    void missingsires();
    void missingbreeding();
    void showFileError(const QString& text);
    bool isdigits(const QString& text);

    DataPaths m_paths;
    bool m_started = false;
    ChefTable m_chefTable;
    QString m_currentStamp;
    RecordedChanges m_lastChanges;
    std::unique_ptr<ChangeRecording> m_recording;  // the list being made
    QTimer* m_recordingTimer = nullptr;            // its steps, one each pass of the event loop
    bool m_recordingHeld = false;
    std::shared_ptr<const StudBook> m_cutBook;  // the new book a cut read, for the shelf
    qint32 m_searchedId = 0;
    BreedingRecord m_record;
    QString m_lastGood;
    EditGuard<qint32> m_guard;
    std::vector<int> m_progressValues;
    bool m_splashShown = false;
    ChunkStore m_store;
    BreedingWatcher* m_watcher = nullptr;
    // The stud book every added window asks, read again after each cut.
    std::shared_ptr<StudBookShelf> m_books;
    std::array<QPointer<BestMatesWindow>, 2> m_bestMates;  // mates for a mare, mares for a stallion
    QPointer<FindWindow> m_finder;
    int m_finderGeneration = -1;  // the book generation the find window shows
    QPointer<PlanWindow> m_plan;
    QPointer<ChangesWindow> m_changes;
    std::shared_ptr<BreederNotes> m_notes;
    std::shared_ptr<BreederNotes> m_notesRead;  // until m_notes is opened
    QPointer<NotesWindow> m_notesWindow;
    QPointer<HelpWindow> m_help;
    QAction* m_leaveOut = nullptr;
    QAction* m_mustBreed = nullptr;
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
