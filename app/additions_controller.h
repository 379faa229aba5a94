#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "breeding/breeding_record.h"

class BestMatesWindow;
class ChangesWindow;
class FindWindow;
class HelpWindow;
class MainWindowHost;
class NotesWindow;
class PlanWindow;
class QAction;
class QMenu;
class QWidget;
class Workspace;
struct HorseNote;

// The windows added beside the original two: their right-click entries and function keys, their
// lifetimes (each made on first use and kept, a child of the main window) and how they follow the
// workspace: a new book, a changed note, changes recorded. Each reaches the main window only
// through host.
class AdditionsController : public QObject {
    Q_OBJECT
public:
    // Adds the entries to host's menu. workspace and host must outlive this.
    AdditionsController(Workspace& workspace, MainWindowHost& host, QObject* parent = nullptr);
    ~AdditionsController() override;

    // The windows of another data folder from now on: the open windows are closed and made again
    // on their next use.
    void setWorkspace(Workspace& workspace);
    Workspace& workspace() const { return *m_workspace; }

    // The folders offered under "Recent data folders", newest first.
    void setRecentFolders(const QStringList& folders);
    // The dialog of "Open data folder...", over the main window and starting in the folder in
    // use; the folder chosen is told by dataFolderChosen.
    void chooseDataFolder();

    // Ticks "Leave out" and "Must breed" as the shown horse's note has them (before a menu shows,
    // after a lookup).
    void refreshMarks();

    // The added windows made so far; null for one not made (or closed by a change of folder).
    BestMatesWindow* bestMates(int i) const;  // 0: mates for a mare, 1: mares for a stallion
    FindWindow* finder() const;
    PlanWindow* plan() const;
    NotesWindow* notesWindow() const;
    ChangesWindow* changes() const;
    QMenu* recentFoldersMenu() const { return m_recentMenu.get(); }

signals:
    // The user chose a data folder to open (in the dialog, or a recent one).
    void dataFolderChosen(const QString& folder);

private:
    void createEntries();
    void followWorkspace();
    // An added window: made by make on first use, kept, then shown and raised.
    template <class Window, class Make>
    Window* showAdded(QPointer<Window>& window, Make make);
    QWidget* mainWidget() const;
    // The find window's horses: the current stud book, or the problem in a message box.
    void loadFoundHorses();
    // Changes the note of horse (mares and fillies only when femaleOnly); a refusal, or no
    // horse, is said in a message box. False when nothing changed.
    bool changeNoteOf(const std::optional<BreedingRecord>& horse, bool femaleOnly,
                      const std::function<void(HorseNote&)>& change);
    // After a change of the notes: the marks ticked anew, a refusal said in a message box.
    // False when nothing changed.
    bool noteResult(const QString& problem);
    // The "Note" dialog for horse; its text is written when it closes with OK.
    void editNoteOf(const std::optional<BreedingRecord>& horse);
    // The entries of a row's right-click menu for the horse with this ID.
    void fillNoteMenu(QMenu* menu, qint32 id);
    void showFileError(const QString& text);
    void announceChanges();
    ChangesWindow* makeChanges();
    void fillChanges();

    Workspace* m_workspace;
    MainWindowHost& m_host;
    std::vector<QMetaObject::Connection> m_followed;  // to the workspace
    // Until the main window is first active a list made waits to be announced.
    bool m_mainActivated = false;
    bool m_announceWaiting = false;
    std::array<QPointer<BestMatesWindow>, 2> m_bestMates;  // mates for a mare, mares for a stallion
    QPointer<FindWindow> m_finder;
    int m_finderGeneration = -1;  // the book generation the find window shows
    QPointer<PlanWindow> m_plan;
    QPointer<ChangesWindow> m_changes;
    QPointer<NotesWindow> m_notesWindow;
    QPointer<HelpWindow> m_help;
    QAction* m_leaveOut = nullptr;
    QAction* m_mustBreed = nullptr;
    std::unique_ptr<QMenu> m_recentMenu;
};
