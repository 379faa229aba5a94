#include <QApplication>
#include <QClipboard>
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

#include "app/help_window.h"
#include "app/main_window.h"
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
#include "shared/help_text.h"
#include "shared/window_place.h"

namespace {

const QString kShowChangesKey = QStringLiteral("changes/showAfterExport");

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

template <class Window, class Make>
Window* MainForm::showAdded(QPointer<Window>& window, Make make) {
    if (!window) window = make();
    // The user's own key or click: the window takes the keyboard.
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void MainForm::loadFoundHorses() {
    try {
        m_finder->setBook(m_books->book());
        m_finderGeneration = m_books->generation();
    } catch (const FileError& e) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("File Error"), e.message(),
                        QMessageBox::Ok, m_finder);
        box.exec();
    }
}

// The windows added beside the original two, each reached through the right-click menu and a
// function key (addMenuAction), made on first use and kept (showAdded). They ask one stud book
// (m_books); after a cut the windows that are open take the new one, the others when shown again.
void MainForm::createAdditions() {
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
                    auto* window = new BestMatesWindow(candidates, m_chefTable, m_paths, this);
                    window->setOpenHandler([this](const AncestorNames& line) {
                        showMating(line);
                        raise();
                        activateWindow();
                    });
                    window->setStudBooks(m_books);
                    // A mare by her ID, as find shows her; a sire-list stallion by his name.
                    window->setMarks(
                        candidateMarks([this]() -> const BreederNotes& { return notesToShow(); }));
                    window->setRowMenu([this](QMenu* menu, qint32 id, const QString& name) {
                        if (id > 0) {
                            fillNoteMenu(menu, id);
                            return;
                        }
                        NoteSubject stallion;
                        stallion.name = name;
                        addNoteEntries(menu, this, breederNotes(), stallion,
                                       [this](const QString& problem) { noteResult(problem); });
                    });
                    return window;
                })->rankForId(shownId());
            });
        }
        connect(this, &MainForm::chunksReplaced, this, [this] {
            for (const QPointer<BestMatesWindow>& window : m_bestMates)
                if (window && window->isVisible()) window->refresh();
        });
    }

    // Find by name (F3) and copy (F8)
    addMenuEntry(MenuCommand::FindHorse, [this] {
        const bool made = !m_finder;
        showAdded(m_finder, [this] {
            auto* finder = new FindWindow([this](qint32 id) { lookUp(id); }, this);
            finder->setNotes([this](qint32 id, const QString& name) {
                return notesToShow().horse(id).shownNote(name);
            });
            finder->setRowMenu([this](QMenu* menu, qint32 id) { fillNoteMenu(menu, id); });
            return finder;
        });
        if (made || m_finderGeneration != m_books->generation()) loadFoundHorses();
        m_finder->open();
    });
    connect(this, &MainForm::chunksReplaced, this, [this] {
        if (m_finder && m_finder->isVisible()) loadFoundHorses();
    });
    addMenuEntry(MenuCommand::CopyPedigree, [this] {
        const PedigreeView view = shownPedigree();
        QString text = pedigreeText(view);
        // A horse (not a foal) ends with its marks and note.
        if (!view.id.isEmpty()) text += noteLines(notesToShow(), shownId(), view.name);
        QApplication::clipboard()->setText(text);
    });

    // Breeding plan (F9)
    addMenuEntry(MenuCommand::BreedingPlan, [this] {
        showAdded(m_plan, [this] {
            auto* plan =
                new PlanWindow(chefTable(), paths(), QString(), this, m_books, breederNotes());
            plan->setOpenHandler([this](const AncestorNames& names) {
                showMating(names);
                raise();
                activateWindow();
            });
            plan->setShownHorse([this] { return shownId(); });
            return plan;
        });
    });

    // The breeder's notes: marks and a note on the horse shown, and every note (F12).
    m_leaveOut = addMenuEntry(MenuCommand::LeaveOut, [this] {
        changeNoteOf(shownHorse(), false, [](HorseNote& note) { note.leftOut = !note.leftOut; });
    });
    m_mustBreed = addMenuEntry(MenuCommand::MustBreed, [this] {
        changeNoteOf(shownHorse(), true, [](HorseNote& note) { note.mustBreed = !note.mustBreed; });
    });
    for (QAction* action : {m_leaveOut, m_mustBreed}) action->setCheckable(true);
    addMenuEntry(MenuCommand::Note, [this] { editNoteOf(shownHorse()); });
    addMenuEntry(MenuCommand::Notes, [this] {
        showAdded(m_notesWindow, [this] {
            auto* window = new NotesWindow(
                breederNotes(),
                [this] {
                    std::shared_ptr<const StudBook> book;
                    try {
                        book = m_books->book();
                    } catch (const FileError&) {
                        // Without a book every horse counts as not in the export.
                    }
                    QSet<QString> sires;
                    for (const SireListRecord& s :
                         readSireListKeeping(m_paths.sireListFile()).records)
                        sires.insert(s.name);
                    return noteRows(*breederNotes(), book.get(), sires);
                },
                this);
            window->setOpenHandler([this](qint32 id) {
                lookUp(id);
                raise();
                activateWindow();
            });
            return window;
        })->refresh();
    });
    connect(this, &MainForm::chunksReplaced, this, [this] {
        if (m_notesWindow && m_notesWindow->isVisible()) m_notesWindow->refresh();
    });

    // Save picture (F10) and print: the page of what the chart shows, in its colours.
    const auto shownColours = [this] {
        PictureColours colours;
        colours.horse = chartBox(2)->palette().color(QPalette::Base);
        return colours;
    };
    addMenuEntry(MenuCommand::SavePicture, [this, shownColours] {
        savePictureDialog(this, shownPedigree(), shownColours(), pictureFooter(currentStamp()));
    });
    addMenuEntry(MenuCommand::Print, [this, shownColours] {
        printPictureDialog(this, shownPedigree(), shownColours(), pictureFooter(currentStamp()));
    });

    // New in this export (F11): also opens by itself when the list of a cut that brought changes
    // is made, without taking the keyboard; a list made before the main window was first active
    // (the start-up's, made on the event loop once the window is up) opens it then.
    const auto makeChanges = [this] {
        auto* window = new ChangesWindow(historyDir(m_paths.dataDir), this);
        window->setOpenHandler([this](qint32 id) {
            lookUp(id);
            raise();
            activateWindow();
        });
        return window;
    };
    const auto fillChanges = [this] {
        m_changes->setShowAfterEachExport(showsChangesAfterExport(),
                                          [this](bool on) { setShowsChangesAfterExport(on); });
        m_changes->showLatest(&m_lastChanges);
    };
    addMenuEntry(MenuCommand::NewInExport, [this, makeChanges, fillChanges] {
        showAdded(m_changes, makeChanges);
        fillChanges();
    });
    const auto announceChanges = [this, makeChanges, fillChanges] {
        if (m_lastChanges.changes.empty() ||
            !(showsChangesAfterExport() || (m_changes && m_changes->isVisible())))
            return;
        if (!m_changes) m_changes = makeChanges();
        fillChanges();
        showWithoutActivating(m_changes, this);
    };
    struct Announcing {
        bool activated = false;
        bool waiting = false;
    };
    const auto announcing = std::make_shared<Announcing>();
    new OnFirstActivation(this, [announcing, announceChanges] {
        announcing->activated = true;
        if (std::exchange(announcing->waiting, false)) announceChanges();
    });
    connect(this, &MainForm::changesRecorded, this, [announcing, announceChanges] {
        if (announcing->activated)
            announceChanges();
        else
            announcing->waiting = true;
    });

    // Help (F1) and About
    addMenuEntry(MenuCommand::Help, [this] {
        showAdded(m_help, [this] {
            HelpFolder folder;
            folder.dataDir = m_paths.dataDir;
            folder.chefFile = m_paths.chefFile();
            folder.sireListFile = m_paths.sireListFile();
            folder.breedingFile = m_paths.breedingFile();
            folder.chunkDir = m_paths.chunkDir();
            // The stamp lies in the current folder: named in full.
            folder.stampFile = QFileInfo(m_paths.stampFile()).absoluteFilePath();
            folder.notesFile = BreederNotes::fileIn(m_paths.dataDir);
            folder.historyDir = historyDir(m_paths.dataDir);
            return new HelpWindow(folder, this);
        });
    });
    addMenuEntry(MenuCommand::About, [this] {
        QMessageBox box(QMessageBox::Information, aboutTitle(), aboutText(), QMessageBox::Ok, this);
        box.exec();
    });
}

QAction* MainForm::addMenuEntry(MenuCommand command, std::function<void()> handler) {
    const MenuEntry& entry = menuEntry(command);
    return addMenuAction(entry.text, QKeySequence(entry.key), std::move(handler));
}

const BreedingRecord* MainForm::shownHorse() const {
    // After a lookup that found nothing the chart is empty, and the record is an earlier one.
    const qint32 id = shownId();
    if (id <= 0 || m_record.name.isEmpty() || chartText(2) != m_record.name) return nullptr;
    return &m_record;
}

bool MainForm::changeNoteOf(const BreedingRecord* horse, bool femaleOnly,
                            const std::function<void(HorseNote&)>& change) {
    QString problem;
    if (!horse)
        problem = tr("The main window shows no horse");
    else if (femaleOnly && !isFemale(horse->sex))
        problem =
            tr("Must breed is for mares and fillies: %1 is a %2").arg(horse->name, horse->sex);
    else if (change)
        problem = changeHorseNote(*breederNotes(), horse->id, horse->name, change);
    return noteResult(problem);
}

bool MainForm::noteResult(const QString& problem) {
    showNoteMarks();
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Notes"), problem, QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    noteChanged();
    return true;
}

void MainForm::editNoteOf(const BreedingRecord* horse) {
    if (!horse) {
        changeNoteOf(nullptr, false, {});
        return;
    }
    const BreedingRecord shown = *horse;  // a lookup while the dialog is open changes m_record
    if (const auto problem = editHorseNote(this, *breederNotes(), shown.id, shown.name))
        noteResult(*problem);
}

void MainForm::fillNoteMenu(QMenu* menu, qint32 id) {
    std::optional<BreedingRecord> horse;
    try {
        horse = m_books->book()->lookUp(id);
    } catch (const FileError&) {
    }
    if (!horse) return;
    NoteSubject subject;
    subject.id = id;
    subject.name = horse->name;
    subject.mare = isFemale(horse->sex);
    addNoteEntries(menu, this, breederNotes(), subject,
                   [this](const QString& problem) { noteResult(problem); });
}

void MainForm::showNoteMarks() {
    const qint32 id = shownId();
    const bool shown = id > 0 && !m_record.name.isEmpty() && chartText(2) == m_record.name;
    const HorseNote note = shown ? notesToShow().heldFor(id, m_record.name) : HorseNote();
    m_leaveOut->setChecked(note.leftOut);
    m_mustBreed->setChecked(note.mustBreed);
}

void MainForm::noteChanged() {
    if (m_notesWindow && m_notesWindow->isVisible()) m_notesWindow->refresh();
    if (m_finder) m_finder->notesChanged();
    for (const QPointer<BestMatesWindow>& window : m_bestMates)
        if (window) window->notesChanged();
}

bool MainForm::event(QEvent* event) {
    // The menu shows the marks of the horse shown now.
    if (event->type() == QEvent::ContextMenu && m_leaveOut) {
        showNoteMarks();
    }
    return QWidget::event(event);
}

// The box "Show after each new export" is kept in the data folder's notes file when there is
// one, so that two game saves keep their own, otherwise in the settings.
bool MainForm::showsChangesAfterExport() {
    const BreederNotes& notes = notesToShow();
    if (notes.found() && notes.showAfterEachExport()) return *notes.showAfterEachExport();
    return QSettings().value(kShowChangesKey, true).toBool();
}

void MainForm::setShowsChangesAfterExport(bool on) {
    // Notes that cannot be written (a file that does not read) leave the choice to the settings.
    if (notesToShow().found() && breederNotes()->setShowAfterEachExport(on).isEmpty()) return;
    QSettings().setValue(kShowChangesKey, on);
}

const BreederNotes& MainForm::notesToShow() {
    if (m_notes) return *m_notes;
    if (!m_notesRead)
        m_notesRead = std::make_shared<BreederNotes>(
            BreederNotes::read(BreederNotes::fileIn(m_paths.dataDir)));
    return *m_notesRead;
}

std::shared_ptr<BreederNotes> MainForm::breederNotes() {
    if (!m_notes) {
        m_notesRead.reset();
        QSettings settings;
        QString error;
        m_notes =
            std::make_shared<BreederNotes>(openBreederNotes(m_paths.dataDir, settings, &error));
        if (!error.isEmpty()) showFileError(error);
    }
    return m_notes;
}

PedigreeView MainForm::shownPedigree() const {
    PedigreeView view;
    view.name = chartText(2);
    view.ageSex = ageSex()->text();
    // Not the ID box: it is empty after a lookup of a longer ID.
    if (!view.name.isEmpty() && shownId() > 0) {
        view.id = QString::number(shownId());
        view.sex = m_record.sex;
    }
    for (int k = 0; k < 7; ++k) view.ancestors[size_t(k)] = chartText(k + 3);
    for (int i = 0; i < 35; ++i) view.grid[size_t(i)] = pt(i)->text();
    for (int i = 0; i < 10; ++i) view.figures[size_t(i)] = pt(35 + i)->text();
    return view;
}
