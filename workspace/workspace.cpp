#include "workspace/workspace.h"

#include <QFile>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "breeding/breeding_watcher.h"
#include "notes/breeder_notes.h"
#include "notes/settings_notes.h"
#include "shared/file_error.h"
#include "shared/text_files.h"

namespace {

const QString kShowChangesKey = QStringLiteral("changes/showAfterExport");

// A folder, FIFO or device is never opened: it counts as missing.
bool canOpen(const QString& path) {
    if (!fileExists(path)) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

bool sameList(const std::vector<SireListRecord>& a, const std::vector<SireListRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SireListRecord& x, const SireListRecord& y) {
                          return x.name == y.name && x.sire == y.sire && x.damSire == y.damSire &&
                                 x.siresSire == y.siresSire;
                      });
}

}  // namespace

Workspace::Workspace(DataPaths paths, QObject* parent)
    : QObject(parent),
      m_paths(std::move(paths)),
      m_store(m_paths),
      m_books(std::make_shared<StudBookShelf>(m_paths, [this] { m_store.checkWhole(); })),
      m_sires(std::make_shared<SireListShelf>(m_paths.sireListFile())),
      m_cut([this](const CutSteps& steps) { m_store.cut(m_currentStamp, {}, {}, steps); }) {
    m_recordingTimer = new QTimer(this);
    m_recordingTimer->setInterval(0);
    connect(m_recordingTimer, &QTimer::timeout, this, &Workspace::recordingStep);
}

Workspace::~Workspace() {
    // A list still being made is made whole: the earlier chunks then go.
    if (m_recording) m_recording->finish();
}

ReferenceCheck Workspace::readReferenceFiles() {
    // The chef-de-race file: a missing or unopenable file is "missing"; a file that opens but
    // does not hold 200 good records gets its own message.
    if (!canOpen(m_paths.chefFile()))
        return {ReferenceProblem::ChefMissing,
                m_paths.missingFileText(QStringLiteral("ChefTable"))};
    try {
        m_chefTable = readChefTable(m_paths.chefFile());
    } catch (const FileError& e) {
        return {ReferenceProblem::ChefUnreadable, e.message()};
    }
    // The sire list is only opened and closed here.
    if (!canOpen(m_paths.sireListFile()))
        return {ReferenceProblem::SireListMissing,
                m_paths.missingFileText(QStringLiteral("QV_SireList"))};
    try {
        m_currentStamp = fileDateTimeText(m_paths.breedingFile());
    } catch (const FileError&) {
        return {ReferenceProblem::BreedingMissing,
                m_paths.missingFileText(QStringLiteral("breeding.txt"))};
    }
    return {};
}

QString Workspace::checkChunks() {
    if (m_store.isCurrent(m_currentStamp)) {
        // A program that ended before it made the list of its cut left the earlier chunks.
        if (!m_recording) startRecording(pendingChangeRecording(m_paths, m_chefTable));
        return QString();
    }
    // What a list being made compares is replaced by this cut: it is made first.
    finishRecording();
    try {
        // A kept book is what the windows asked for: the comparison starts from it, and the new
        // book read for the windows is compared with it, so that neither is read twice. With no
        // book kept (no window has asked for one) the chunk files are compared as they are, and
        // no book is read.
        const std::shared_ptr<const StudBook> kept = m_books->kept();
        std::unique_ptr<ChangeRecording> recording =
            cutKeepingEarlier(m_paths, m_currentStamp, m_chefTable, m_cut, kept);
        m_books->replaced(kept && recording ? recording->result().book : nullptr);
        m_lastChanges = {};
        emit bookReplaced();
        // The windows are not kept waiting for the list: it is made on the event loop.
        startRecording(std::move(recording));
        // A new export may bring a new sire list.
        if (m_siresRead) sireList();
    } catch (const FileError& e) {
        // Some chunk files may have been replaced: the book is read again once they are whole.
        m_books->replaced();
        // The store leaves no stamp over chunks that are not whole, so the next start cuts again.
        return m_store.failureText(e);
    }
    return QString();
}

void Workspace::startRecording(std::unique_ptr<ChangeRecording> recording) {
    m_recording = std::move(recording);
    if (m_recording && !m_recordingHeld) m_recordingTimer->start();
}

void Workspace::holdRecording(bool held) {
    m_recordingHeld = held;
    if (held)
        m_recordingTimer->stop();
    else if (m_recording)
        m_recordingTimer->start();
}

void Workspace::recordingStep() {
    // A few milliseconds of reading: the windows answer between the steps.
    constexpr qint64 kRecordsPerStep = 20000;
    if (!m_recording || m_recordingHeld) {
        m_recordingTimer->stop();
        return;
    }
    if (m_recording->advance(kRecordsPerStep)) recordingDone();
}

void Workspace::finishRecording() {
    if (!m_recording) return;
    m_recording->finish();
    recordingDone();
}

void Workspace::recordingDone() {
    m_recordingTimer->stop();
    RecordedChanges recorded = m_recording->takeResult();
    m_recording.reset();
    recorded.book.reset();
    // The cut itself succeeded: a list that could not be kept holds up nothing with a message
    // box; it goes to standard error and stays in lastChanges().
    if (recorded.problem)
        std::fprintf(stderr, "quorvane: the list of changes was not kept: %s\n",
                     qPrintable(recorded.problem->message()));
    m_lastChanges = std::move(recorded);
    if (m_lastChanges.compared) emit changesRecorded();
}

void Workspace::watchBreedingFile() {
    if (m_watcher) return;
    m_watcher = new BreedingWatcher(m_paths.breedingFile(), this);
    connect(m_watcher, &BreedingWatcher::settled, this, &Workspace::followBreedingFile);
}

bool Workspace::breedingChangePending() const { return m_watcher && m_watcher->pending(); }

void Workspace::waitUntilSettled() {
    if (m_watcher) m_watcher->waitUntilSettled();
}

void Workspace::followBreedingFile() {
    // A file that is gone, or no regular file, leaves the chunks as they are.
    try {
        m_currentStamp = fileDateTimeText(m_paths.breedingFile());
    } catch (const FileError&) {
        return;
    }
    const QString failure = checkChunks();
    if (!failure.isEmpty()) emit cutFailed(failure);
}

std::shared_ptr<const StudBook> Workspace::bookOrNull(QString* problem) {
    try {
        return m_books->book();
    } catch (const FileError& e) {
        if (problem) *problem = e.message();
        return nullptr;
    }
}

const SireListReading& Workspace::sireList() {
    const SireListReading& reading = m_sires->reading();
    // Compared only when the shelf has read the file again: a file written anew with the same
    // list is no change.
    if (m_sires->readings() == m_siresToldReading) return reading;
    m_siresToldReading = m_sires->readings();
    if (!m_siresRead || !sameList(reading.records, m_siresTold)) {
        const bool told = m_siresRead;
        m_siresRead = true;
        m_siresTold = reading.records;
        if (told) emit sireListChanged();
    }
    return reading;
}

QSet<QString> Workspace::sireNames() {
    QSet<QString> names;
    for (const SireListRecord& s : sireList().records) names.insert(s.name);
    return names;
}

void Workspace::tellNotes(BreederNotes& notes) {
    notes.setChanged([this](const NoteChange& what) { emit notesChanged(what.id, what.stallion); });
}

const BreederNotes& Workspace::notesToShow() { return *shownNotes(); }

std::shared_ptr<const BreederNotes> Workspace::shownNotes() {
    if (!m_notes) {
        m_notes = std::make_shared<BreederNotes>(
            BreederNotes::read(BreederNotes::fileIn(m_paths.dataDir)));
        tellNotes(*m_notes);
    }
    return m_notes;
}

std::shared_ptr<BreederNotes> Workspace::notes() {
    if (!m_notesOpened) {
        shownNotes();
        m_notesOpened = true;
        QSettings settings;
        QString error;
        // In the same object, so that every window holding it sees the notes opened.
        *m_notes = openBreederNotes(m_paths.dataDir, settings, &error);
        tellNotes(*m_notes);
        if (!error.isEmpty()) emit notesProblem(error);
    }
    return m_notes;
}

bool Workspace::showsChangesAfterExport() {
    const BreederNotes& notes = notesToShow();
    if (notes.found() && notes.showAfterEachExport()) return *notes.showAfterEachExport();
    return QSettings().value(kShowChangesKey, true).toBool();
}

void Workspace::setShowsChangesAfterExport(bool on) {
    // Notes that cannot be written (a file that does not read) leave the choice to the settings.
    if (notesToShow().found() && notes()->setShowAfterEachExport(on).isEmpty()) return;
    QSettings().setValue(kShowChangesKey, on);
}
