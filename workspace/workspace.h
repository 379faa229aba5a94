#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "breeding/chunk_store.h"
#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "history/export_changes.h"
#include "mating/sire_list.h"
#include "shared/data_paths.h"

class BreederNotes;
class BreedingWatcher;
class QSettings;
class QTimer;

// What the start found of the data folder's reference files.
enum class ReferenceProblem { None, ChefMissing, ChefUnreadable, SireListMissing, BreedingMissing };
struct ReferenceCheck {
    ReferenceProblem problem = ReferenceProblem::None;
    QString message;  // the File Error text naming the file; empty when none
    bool ok() const { return problem == ReferenceProblem::None; }
};

// One data folder (one game save) and everything read from it: its paths, the chef table, the
// chunk store and the watcher of the breeding file, the stud book, the sire list, the breeder's
// notes and the changes the last cut recorded. It is the one place that reads those files, and it
// tells of each change by a signal, so that the windows over it follow. Qt Core only: the windows
// show the messages and the progress window.
class Workspace : public QObject {
    Q_OBJECT
public:
    // Reads nothing yet: readReferenceFiles() does.
    explicit Workspace(DataPaths paths, QObject* parent = nullptr);
    ~Workspace() override;

    const DataPaths& paths() const { return m_paths; }

    // The start-up reading: the chef-de-race table, that the sire list opens, the breeding file's
    // date-time. Stops at the first problem.
    ReferenceCheck readReferenceFiles();
    const ChefTable& chefTable() const { return m_chefTable; }
    // The breeding file's date-time as last read.
    const QString& currentStamp() const { return m_currentStamp; }

    // How a cut is run (the main window shows its progress window around ChunkStore::cut); by
    // default the store cuts with no progress shown.
    void setCutter(std::function<void(const CutSteps&)> cut) { m_cut = std::move(cut); }
    // Cuts the breeding file again unless the chunks are of its date-time, recording what the new
    // export changed; the book kept is the old one compared, and the new book read replaces it.
    // Returns the failure's text, or the empty text.
    QString checkChunks();
    // Watches the breeding file; once a change settles, the chunks are checked again (a failure
    // is told by cutFailed).
    void watchBreedingFile();
    // Reads the breeding file's date-time again and cuts when it is new (the watcher calls this
    // once a change has settled); a failure is told by cutFailed.
    void followBreedingFile();
    // True while a change of the breeding file waits to settle.
    bool breedingChangePending() const;
    // A breeding file still changing is cut first, so that a lookup reads the new chunks.
    void waitUntilSettled();

    ChunkStore& store() { return m_store; }
    const ChunkStore& store() const { return m_store; }
    // The stud book every window asks.
    StudBookShelf& books() { return *m_books; }
    const std::shared_ptr<StudBookShelf>& bookShelf() const { return m_books; }
    // The book now, or null when the chunk files do not read (problem: why).
    std::shared_ptr<const StudBook> bookOrNull(QString* problem = nullptr);

    // The sire list as it reads now; read again only when the file changed.
    const SireListReading& sireList();
    // The one reading of the sire list that every window shares.
    const std::shared_ptr<SireListShelf>& sireShelf() const { return m_sires; }
    // The names of the sire list's stallions.
    QSet<QString> sireNames();

    // The breeder's notes, opened on first use (my mares and bands then moved from the settings
    // into them, a problem told by notesProblem); every window that changes notes shares them,
    // and each change made through them is told by notesChanged.
    std::shared_ptr<BreederNotes> notes();
    // The notes to show: the file as read on first use (so that showing a note moves nothing
    // from the settings), the same object that notes() then opens.
    const BreederNotes& notesToShow();
    // The same, for a window that shows notes as they are when it asks.
    std::shared_ptr<const BreederNotes> shownNotes();
    // Whether "New in this export" opens by itself after a new export, and the choice changed:
    // kept in the notes file when there is one (so two game saves keep their own), else in the
    // settings.
    bool showsChangesAfterExport();
    void setShowsChangesAfterExport(bool on);

    // What the last successful cut found against the chunk files it replaced, once its list is
    // made.
    const RecordedChanges& lastChanges() const { return m_lastChanges; }
    // True while the list of what the last cut brought is being made: after the cut, on the
    // event loop, in steps (changesRecorded then tells it is done).
    bool recordingChanges() const { return m_recording != nullptr; }
    // A test seam: while held, the list being made takes no step.
    void holdRecording(bool held);
    // Makes the rest of the list being made at once.
    void finishRecording();

signals:
    // The chunk files were cut again: books() reads (or holds) the new export.
    void bookReplaced();
    // A note changed: of the horse with this ID, of the stallion of this name, or (neither) my
    // mares, the bands, the books or a choice.
    void notesChanged(qint32 id, const QString& stallion);
    // The list of what a cut brought against the chunk files it replaced is made (lastChanges()).
    void changesRecorded();
    // The sire list reads otherwise than when last asked.
    void sireListChanged();
    // A cut after a change of the breeding file failed: the text names the file and the problem.
    void cutFailed(const QString& message);
    // Opening the notes could not write what it moved from the settings.
    void notesProblem(const QString& message);

private:
    void tellNotes(BreederNotes& notes);
    // Makes the list of what a cut brought in steps on the event loop; null: none to make.
    void startRecording(std::unique_ptr<ChangeRecording> recording);
    void recordingStep();
    void recordingDone();

    DataPaths m_paths;
    ChefTable m_chefTable;
    QString m_currentStamp;
    ChunkStore m_store;
    BreedingWatcher* m_watcher = nullptr;
    std::shared_ptr<StudBookShelf> m_books;
    std::shared_ptr<SireListShelf> m_sires;
    std::vector<SireListRecord> m_siresTold;  // the list as last asked, to tell a change
    bool m_siresRead = false;
    int m_siresToldReading = -1;  // the shelf's reading m_siresTold was compared with
    std::function<void(const CutSteps&)> m_cut;
    // One object from first use on: read, then opened (moved from the settings) on first change.
    std::shared_ptr<BreederNotes> m_notes;
    bool m_notesOpened = false;
    RecordedChanges m_lastChanges;
    std::unique_ptr<ChangeRecording> m_recording;  // the list being made
    QTimer* m_recordingTimer = nullptr;            // its steps, one each pass of the event loop
    bool m_recordingHeld = false;
};
