#include "app/additions_controller.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <utility>

#include "app/help_window.h"
#include "app/main_window_host.h"
#include "app/picture_dialogs.h"
#include "breeding/record_reader.h"
#include "dosage/pedigree_text.h"
#include "finder/find_window.h"
#include "history/changes_window.h"
#include "mating/sire_list.h"
#include "notes/breeder_notes.h"
#include "notes/note_menu.h"
#include "notes/note_rows.h"
#include "notes/notes_window.h"
#include "notes/settings_notes.h"
#include "plan/plan_window.h"
#include "ranking/best_mates_window.h"
#include "ranking/candidate_marks.h"
#include "shared/added_window.h"
#include "shared/file_error.h"
#include "shared/file_error_dialog.h"
#include "shared/help_text.h"
#include "shared/window_place.h"
#include "workspace/workspace.h"

namespace {

// Calls action once, when the watched window first becomes the active window.
class OnFirstActivation : public QObject {
public:
    OnFirstActivation(QWidget* window, std::function<void()> action)
        : QObject(window), m_action(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && m_action) {
            watched->removeEventFilter(this);
            // After the activation is done, so that the focus has settled in the window.
            QTimer::singleShot(0, parent(), std::exchange(m_action, nullptr));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// Shows a window that opens by itself without taking the keyboard: where the user last had it, or
// beside main, covering none of it; a window that is open already stays where it is, not raised.
void showWithoutActivating(QWidget* window, const QWidget* main) {
    if (window->isVisible()) return;
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Where the user last had it, unless that covers the main window.
    if (hasRememberedPlace(window) && !window->frameGeometry().intersects(main->frameGeometry())) {
        window->show();
        return;
    }
    // The added window's frame is taken to be as wide as the main window's.
    const QRect frame = main->frameGeometry();
    const QRect inner = main->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect place =
        placeBeside(frame, window->size().grownBy(margins),
                    window->minimumSizeHint().expandedTo(window->minimumSize()).grownBy(margins),
                    main->screen()->availableGeometry());
    window->resize(place.size().shrunkBy(margins));
    window->move(place.topLeft());
    window->show();
}

}  // namespace

AdditionsController::AdditionsController(Workspace& workspace, MainWindowHost& host,
                                         QObject* parent)
    : QObject(parent), m_workspace(&workspace), m_host(host) {
    createEntries();
    followWorkspace();
    // A list made before the main window was first active (the start-up's, made on the event
    // loop once the window is up) is announced then.
    new OnFirstActivation(mainWidget(), [this] {
        m_mainActivated = true;
        if (std::exchange(m_announceWaiting, false)) announceChanges();
    });
}

AdditionsController::~AdditionsController() = default;

BestMatesWindow* AdditionsController::bestMates(int i) const { return m_bestMates[size_t(i)]; }
FindWindow* AdditionsController::finder() const { return m_finder; }
PlanWindow* AdditionsController::plan() const { return m_plan; }
NotesWindow* AdditionsController::notesWindow() const { return m_notesWindow; }
ChangesWindow* AdditionsController::changes() const { return m_changes; }

QWidget* AdditionsController::mainWidget() const { return m_host.widget(); }

void AdditionsController::setWorkspace(Workspace& workspace) {
    for (QMetaObject::Connection& c : m_followed) disconnect(c);
    m_followed.clear();
    // The windows keep references into the workspace they were made over.
    const auto drop = [](auto& window) { delete window.data(); };
    for (auto& window : m_bestMates) drop(window);
    drop(m_finder);
    drop(m_plan);
    drop(m_changes);
    drop(m_notesWindow);
    drop(m_help);
    m_finderGeneration = -1;
    m_workspace = &workspace;
    followWorkspace();
    refreshMarks();
    // As after a start on that folder: what its first cut found is announced.
    if (m_workspace->lastChanges().compared) announceChanges();
}

// The open windows follow the workspace: a new book, a changed note, changes recorded.
void AdditionsController::followWorkspace() {
    Workspace* ws = m_workspace;
    m_followed.push_back(connect(ws, &Workspace::bookReplaced, this, [this] {
        for (const QPointer<BestMatesWindow>& window : m_bestMates)
            if (window && window->isVisible()) window->refresh();
        if (m_finder && m_finder->isVisible()) loadFoundHorses();
        if (m_notesWindow && m_notesWindow->isVisible()) m_notesWindow->refresh();
        // Its book was kept, so the new one is at hand.
        if (m_plan) m_plan->refreshMares();
    }));
    m_followed.push_back(connect(ws, &Workspace::notesChanged, this, [this] {
        if (m_notesWindow && m_notesWindow->isVisible()) m_notesWindow->refresh();
        if (m_finder) m_finder->notesChanged();
        for (const QPointer<BestMatesWindow>& window : m_bestMates)
            if (window) window->notesChanged();
        refreshMarks();
    }));
    m_followed.push_back(connect(ws, &Workspace::changesRecorded, this, [this] {
        if (m_mainActivated)
            announceChanges();
        else
            m_announceWaiting = true;
    }));
    m_followed.push_back(connect(ws, &Workspace::notesProblem, this,
                                 [this](const QString& text) { showFileError(text); }));
}

void AdditionsController::showFileError(const QString& text) {
    showFileErrorBox(mainWidget(), text);
}

template <class Window, class Make>
Window* AdditionsController::showAdded(QPointer<Window>& window, Make make) {
    if (!window) window = make();
    showForUser(window);
    return window;
}

void AdditionsController::loadFoundHorses() {
    try {
        m_finder->setBook(m_workspace->books().book());
        m_finderGeneration = m_workspace->books().generation();
    } catch (const FileError& e) {
        showFileErrorBox(m_finder, e.message());
    }
}

// The windows added beside the original two, each reached through the right-click menu and a
// function key (addMenuAction), made on first use and kept (showAdded). They ask the workspace's
// one stud book; after a cut the windows that are open take the new one, the others when shown
// again.
void AdditionsController::createEntries() {
    const auto addMenuEntry = [this](MenuCommand command, std::function<void()> handler) {
        const MenuEntry& entry = menuEntry(command);
        return m_host.addMenuAction(entry.text, QKeySequence(entry.key), std::move(handler));
    };
    // Best mates and best mares (F6, F7)
    {
        const struct {
            CandidateKind candidates;
            MenuCommand command;
        } entries[] = {
            {CandidateKind::Stallion, MenuCommand::BestMates},
            {CandidateKind::Mare, MenuCommand::BestMares},
        };
        for (size_t i = 0; i < 2; ++i) {
            const CandidateKind candidates = entries[i].candidates;
            addMenuEntry(entries[i].command, [this, i, candidates] {
                showAdded(m_bestMates[i], [this, candidates] {
                    Workspace& ws = *m_workspace;
                    auto* window =
                        new BestMatesWindow(candidates, ws.chefTable(), ws.paths(), ws.bookShelf(),
                                            ws.sireShelf(), mainWidget());
                    window->setOpenHandler(
                        [this](const AncestorNames& line) { m_host.openMating(line); });
                    // A mare by her ID, as find shows her; a sire-list stallion by his name.
                    window->setMarks(candidateMarks(ws.shownNotes()));
                    window->setRowMenu([this](QMenu* menu, qint32 id, const QString& name) {
                        if (id > 0) {
                            fillNoteMenu(menu, id);
                            return;
                        }
                        NoteSubject stallion;
                        stallion.name = name;
                        addNoteEntries(menu, mainWidget(), m_workspace->notes(), stallion,
                                       [this](const QString& problem) { noteResult(problem); });
                    });
                    return window;
                })->rankForId(m_host.shownId());
            });
        }
    }

    // Find by name (F3) and copy (F8)
    addMenuEntry(MenuCommand::FindHorse, [this] {
        const bool made = !m_finder;
        showAdded(m_finder, [this] {
            auto* finder =
                new FindWindow([this](qint32 id) { m_host.openHorse(id); }, mainWidget());
            finder->setNotes(m_workspace->shownNotes());
            finder->setRowMenu([this](QMenu* menu, qint32 id) { fillNoteMenu(menu, id); });
            return finder;
        });
        if (made || m_finderGeneration != m_workspace->books().generation()) loadFoundHorses();
        m_finder->open();
    });
    addMenuEntry(MenuCommand::CopyPedigree, [this] {
        const PedigreeView view = m_host.shownPedigree();
        QString text = pedigreeText(view);
        // A horse (not a foal) ends with its marks and note.
        if (!view.id.isEmpty())
            text += noteLines(m_workspace->notesToShow(), m_host.shownId(), view.name);
        QApplication::clipboard()->setText(text);
    });

    // Breeding plan (F9)
    addMenuEntry(MenuCommand::BreedingPlan, [this] {
        showAdded(m_plan, [this] {
            Workspace& ws = *m_workspace;
            auto* plan = new PlanWindow(ws.chefTable(), ws.paths(), ws.bookShelf(), ws.sireShelf(),
                                        ws.notes(), mainWidget());
            plan->setOpenHandler([this](const AncestorNames& names) { m_host.openMating(names); });
            plan->setShownHorse([this] { return m_host.shownId(); });
            return plan;
        });
    });

    // The breeder's notes: marks and a note on the horse shown, and every note (F12).
    m_leaveOut = addMenuEntry(MenuCommand::LeaveOut, [this] {
        changeNoteOf(m_host.shownHorse(), false,
                     [](HorseNote& note) { note.leftOut = !note.leftOut; });
    });
    m_mustBreed = addMenuEntry(MenuCommand::MustBreed, [this] {
        changeNoteOf(m_host.shownHorse(), true,
                     [](HorseNote& note) { note.mustBreed = !note.mustBreed; });
    });
    for (QAction* action : {m_leaveOut, m_mustBreed}) action->setCheckable(true);
    addMenuEntry(MenuCommand::Note, [this] { editNoteOf(m_host.shownHorse()); });
    addMenuEntry(MenuCommand::Notes, [this] {
        showAdded(m_notesWindow, [this] {
            auto* window = new NotesWindow(
                m_workspace->notes(),
                [this] {
                    // Without a book every horse counts as not in the export.
                    const std::shared_ptr<const StudBook> book = m_workspace->bookOrNull();
                    return noteRows(*m_workspace->notes(), book.get(), m_workspace->sireNames());
                },
                mainWidget());
            window->setOpenHandler([this](qint32 id) { m_host.openHorse(id); });
            return window;
        })->refresh();
    });

    // Save picture (F10) and print: the page of what the chart shows, in its colours.
    const auto shownColours = [this] {
        PictureColours colours;
        colours.horse = m_host.horseColour();
        return colours;
    };
    addMenuEntry(MenuCommand::SavePicture, [this, shownColours] {
        savePictureDialog(mainWidget(), m_host.shownPedigree(), shownColours(),
                          pictureFooter(m_workspace->currentStamp()));
    });
    addMenuEntry(MenuCommand::Print, [this, shownColours] {
        printPictureDialog(mainWidget(), m_host.shownPedigree(), shownColours(),
                           pictureFooter(m_workspace->currentStamp()));
    });

    // New in this export (F11): also opens by itself after a cut that brought changes, without
    // taking the keyboard.
    addMenuEntry(MenuCommand::NewInExport, [this] {
        showAdded(m_changes, [this] { return makeChanges(); });
        fillChanges();
    });

    // Another data folder (another game save) in the same window.
    addMenuEntry(MenuCommand::OpenDataFolder, [this] { chooseDataFolder(); });
    QAction* recent = addMenuEntry(MenuCommand::RecentDataFolders, [] {});
    m_recentMenu = std::make_unique<QMenu>();
    recent->setMenu(m_recentMenu.get());
    setRecentFolders({});

    // Help (F1) and About
    addMenuEntry(MenuCommand::Help, [this] {
        showAdded(m_help, [this] {
            const DataPaths& paths = m_workspace->paths();
            HelpFolder folder;
            folder.dataDir = paths.dataDir;
            folder.chefFile = paths.chefFile();
            folder.sireListFile = paths.sireListFile();
            folder.breedingFile = paths.breedingFile();
            folder.chunkDir = paths.chunkDir();
            // The stamp lies in the current folder: named in full.
            folder.stampFile = QFileInfo(paths.stampFile()).absoluteFilePath();
            folder.notesFile = BreederNotes::fileIn(paths.dataDir);
            folder.historyDir = historyDir(paths.dataDir);
            return new HelpWindow(folder, mainWidget());
        });
    });
    addMenuEntry(MenuCommand::About, [this] {
        QMessageBox box(QMessageBox::Information, aboutTitle(), aboutText(), QMessageBox::Ok,
                        mainWidget());
        box.exec();
    });
}

void AdditionsController::setRecentFolders(const QStringList& folders) {
    m_recentMenu->clear();
    for (const QString& folder : folders)
        m_recentMenu->addAction(QDir::toNativeSeparators(folder), this,
                                [this, folder] { emit dataFolderChosen(folder); });
    m_recentMenu->menuAction()->setEnabled(!folders.isEmpty());
    for (QAction* action : mainWidget()->actions())
        if (action->menu() == m_recentMenu.get()) action->setEnabled(!folders.isEmpty());
}

void AdditionsController::chooseDataFolder() {
    QFileDialog dialog(mainWidget(), tr("Open data folder"), m_workspace->paths().dataDir);
    dialog.setObjectName(QStringLiteral("openDataFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    emit dataFolderChosen(dialog.selectedFiles().constFirst());
}

ChangesWindow* AdditionsController::makeChanges() {
    auto* window = new ChangesWindow(historyDir(m_workspace->paths().dataDir), mainWidget());
    window->setOpenHandler([this](qint32 id) { m_host.openHorse(id); });
    return window;
}

void AdditionsController::fillChanges() {
    m_changes->setShowAfterEachExport(m_workspace->showsChangesAfterExport(), [this](bool on) {
        m_workspace->setShowsChangesAfterExport(on);
    });
    m_changes->showLatest(&m_workspace->lastChanges());
}

void AdditionsController::announceChanges() {
    if (m_workspace->lastChanges().changes.empty() ||
        !(m_workspace->showsChangesAfterExport() || (m_changes && m_changes->isVisible())))
        return;
    if (!m_changes) m_changes = makeChanges();
    fillChanges();
    showWithoutActivating(m_changes, mainWidget());
}

bool AdditionsController::changeNoteOf(const std::optional<BreedingRecord>& horse, bool femaleOnly,
                                       const std::function<void(HorseNote&)>& change) {
    QString problem;
    if (!horse)
        problem = tr("The main window shows no horse");
    else if (femaleOnly && !isFemale(horse->sex))
        problem =
            tr("Must breed is for mares and fillies: %1 is a %2").arg(horse->name, horse->sex);
    else if (change)
        problem = changeHorseNote(*m_workspace->notes(), horse->id, horse->name, change);
    return noteResult(problem);
}

bool AdditionsController::noteResult(const QString& problem) {
    refreshMarks();
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Notes"), problem, QMessageBox::Ok, mainWidget());
        box.exec();
        return false;
    }
    return true;
}

void AdditionsController::editNoteOf(const std::optional<BreedingRecord>& horse) {
    if (!horse) {
        changeNoteOf(std::nullopt, false, {});
        return;
    }
    const BreedingRecord shown = *horse;
    if (const auto problem =
            editHorseNote(mainWidget(), *m_workspace->notes(), shown.id, shown.name))
        noteResult(*problem);
}

void AdditionsController::fillNoteMenu(QMenu* menu, qint32 id) {
    std::optional<BreedingRecord> horse;
    try {
        horse = m_workspace->books().book()->lookUp(id);
    } catch (const FileError&) {
    }
    if (!horse) return;
    NoteSubject subject;
    subject.id = id;
    subject.name = horse->name;
    subject.mare = isFemale(horse->sex);
    addNoteEntries(menu, mainWidget(), m_workspace->notes(), subject,
                   [this](const QString& problem) { noteResult(problem); });
}

void AdditionsController::refreshMarks() {
    if (!m_leaveOut) return;
    const std::optional<BreedingRecord> shown = m_host.shownHorse();
    const HorseNote note =
        shown ? m_workspace->notesToShow().heldFor(shown->id, shown->name) : HorseNote();
    m_leaveOut->setChecked(note.leftOut);
    m_mustBreed->setChecked(note.mustBreed);
}
