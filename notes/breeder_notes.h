#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "dosage/band.h"
#include "notes/notes_writing.h"
#include "shared/file_error.h"

// The breeder's marks and note on one horse of the breeding file, kept by ID.
struct HorseNote {
    QString name;  // the horse's name when the note was made; empty when none was written
    bool leftOut = false;
    bool mustBreed = false;
    QString pin;  // the sire-list stallion she goes to, or empty
    QString note;
    QJsonObject other;  // keys this program does not know, written back as they were

    // No mark and no note: such an entry is not kept.
    bool blank() const { return !leftOut && !mustBreed && pin.isEmpty() && note.isEmpty(); }
    // True when the horse at the ID now has another name than the one noted: the marks do not
    // hold then. A note without a name holds for any.
    bool renamed(const QString& currentName) const {
        return !name.isEmpty() && name != currentName;
    }
    // The note as shown for the horse now named currentName: "was NAME" first when renamed.
    QString shownNote(const QString& currentName) const;
    // "left out, must breed, pin STAR TWO", or empty.
    QString marksText() const;
};

// The breeder's marks and note on a stallion of the sire list, kept by name.
struct StallionNote {
    bool leftOut = false;
    QString note;
    QJsonObject other;

    bool blank() const { return !leftOut && note.isEmpty(); }
};

// What a change of the notes was about: a horse by ID, a stallion by name, or (neither) my mares,
// the bands, the books or the choice of "New in this export".
struct NoteChange {
    qint32 id = 0;
    QString stallion;
};

// The breeder's own data of one data folder, in the file Quorvane.notes there (indented UTF-8
// JSON): my mares, the kept bands, the stallions' books, and the marks and notes of horses and
// stallions. Every change is written at once through QSaveFile, the file before it kept as
// Quorvane.notes.bak; a change that is refused leaves both files as they were. A file that
// cannot be read makes the notes read-only: nothing is written over it, and each change is
// refused with the reason. Only a regular file is ever opened or replaced: a folder, a FIFO or a
// device where the file or its backup stands is a problem named so.
//
// The file may change beside the program: by hand (a person mending it), or by a second window or
// program on the same folder. So each change first reads the file again when it is not the file
// last read or written (its size or a date-time differ), and is made on what the file holds now;
// a file that cannot be read then makes the notes read-only as at the start. A change holds the
// lock of notes_writing.h while it reads and writes.
//
// A file is read only when each of its objects gives each key once and each horse ID stands for
// another number: QJsonDocument would keep only one of two, and the next change would lose the
// other. Texts are kept exactly, also those that are not valid UTF-16 (a lone surrogate is
// written as its \u escape, as QJsonDocument writes the keys this program does not know).
class BreederNotes {
public:
    static constexpr qint64 kMostBytes = 16 * 1024 * 1024;
    static constexpr int kVersion = 1;

    // Quorvane.notes in dataDir.
    static QString fileIn(const QString& dataDir);
    // Blank notes for path, as if there were no file yet: nothing is read now, and the first
    // change reads the file first when one stands there.
    explicit BreederNotes(QString path = QString());

    // The notes of the file at path: blank and writable when there is none; blank and read-only,
    // with the problem, when it cannot be read. It first tidies what a killed write of the notes
    // left beside the file (notes_writing.h).
    static BreederNotes read(const QString& path);
    // The notes that bytes hold, to be written to path. Throws FileError naming path and the
    // place (a line, or the keys leading to a wrong value).
    static BreederNotes parse(const QByteArray& bytes, const QString& path);
    // The file's text: indented UTF-8 JSON.
    QByteArray toJson() const;

    const QString& path() const { return m_path; }
    // Whether a notes file was found when reading.
    bool found() const { return m_found; }
    // Why the notes are read-only, or nullopt when they may be changed.
    const std::optional<FileError>& problem() const { return m_problem; }
    bool readOnly() const { return m_problem.has_value(); }

    const std::vector<qint32>& myMares() const { return m_myMares; }
    // The kept bands in their order.
    const std::vector<Band>& bands() const { return m_bands; }
    // The book limits of single stallions, by name.
    const QMap<QString, int>& books() const { return m_books; }
    const std::map<qint32, HorseNote>& horses() const { return m_horses; }
    const QMap<QString, StallionNote>& stallions() const { return m_stallions; }
    // Whether "New in this export" opens by itself after a new export; none when the notes do
    // not say.
    std::optional<bool> showAfterEachExport() const { return m_showAfterEachExport; }
    // The entry of an ID or a name; a blank one when there is none.
    HorseNote horse(qint32 id) const;
    // The rule every reader of the marks keeps: the note on the horse at id as it holds for the
    // horse now named name. That is the entry when it was noted under that name or under none,
    // else a blank one: marks and a note made under another name do not hold (horse(id).shownNote
    // still tells "was NAME").
    HorseNote heldFor(qint32 id, const QString& name) const;
    StallionNote stallion(const QString& name) const;

    // Changes, each written at once, each made on what the file holds now. They return the empty
    // text, or why nothing changed (the notes are read-only, another change holds the file, or the
    // file could not be written: the notes then hold what the file holds).
    QString setMyMares(const std::vector<qint32>& ids);
    QString setBands(const std::vector<Band>& bands);
    QString setBooks(const QMap<QString, int>& books);
    QString setShowAfterEachExport(bool show);
    // A blank note removes the entry (unless it holds keys this program does not know).
    QString setHorse(qint32 id, const HorseNote& note);
    QString setStallion(const QString& name, const StallionNote& note);
    QString removeHorse(qint32 id);
    QString removeStallion(const QString& name);

    // Called after each change that was written (or kept, without a file), with what it was
    // about; so the one who owns the notes can tell every window.
    void setChanged(std::function<void(const NoteChange&)> changed) {
        m_changed = std::move(changed);
    }

private:
    // The notes that the file at path holds now, with its stamp; nothing is tidied.
    static BreederNotes readNow(const QString& path);
    template <class Change>
    QString change(Change apply, const NoteChange& what);
    template <class Change>
    QString changeNow(Change apply);
    // Reads the file again when it is not the one last read or written.
    void followFile();
    QString readOnlyMessage() const;
    // The file and its backup written whole, or why not (both then stay as they were).
    QString write(NotesWriteLock& lock) const;

    QString m_path;
    FileStamp m_stamp;  // of the file last read or written; blank for none
    bool m_found = false;
    std::optional<FileError> m_problem;
    QJsonObject m_other;  // top-level keys this program does not know
    std::vector<qint32> m_myMares;
    std::vector<Band> m_bands;
    QMap<QString, int> m_books;
    std::map<qint32, HorseNote> m_horses;
    QMap<QString, StallionNote> m_stallions;
    std::optional<bool> m_showAfterEachExport;
    std::function<void(const NoteChange&)> m_changed;
};
