#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <vector>

// A quick way through every record of a breeding file or chunk, for the scans that read all of
// them (the name index, the ranking of every mare). It reads the file in blocks and splits most
// lines by bit masks of their bytes, and it takes only plain records: four lines of 4, 5, 5 and 5
// fields, IDs of plain digits, no line ending in a comma, no blank line, no lone CR, no doubled
// quote or line break inside quotes. The files the game exports and the cut writes are plain.
//
// At the first record that is not plain (or a file that cannot be opened or read) it stops:
// next() returns false and stopped() is true. The caller then reads that file again with
// BreedingRecordReader, which reads every form the field reader accepts and names the problems.
// Where it gives a record, it gives the texts the record reader would read.
class PlainRecordReader {
public:
    // The bytes of one field, Latin-1 as in the file. The 32 bytes after its end may be read
    // (they lie in the reader's buffer) until the next call of next().
    struct Text {
        const char* data = nullptr;
        qsizetype size = 0;
        QByteArrayView view() const { return {data, size}; }
        QString toString() const { return QString::fromLatin1(data, size); }
    };
    static constexpr qsizetype kReadableAfterText = 32;

    // One record: fields[line][field], the ID first on each line; line 0 has 4 fields, the
    // others 5. Valid until the next call of next().
    struct Record {
        qint32 id = 0;  // line 0's ID
        Text fields[4][5];

        const Text& name() const { return fields[0][1]; }
        const Text& age() const { return fields[0][2]; }
        const Text& sex() const { return fields[0][3]; }
        const Text& sire() const { return fields[1][1]; }
        const Text& siresSire() const { return fields[1][2]; }
        const Text& siresDamSire() const { return fields[1][3]; }
        const Text& siresSiresSire() const { return fields[1][4]; }
        const Text& damSire() const { return fields[2][1]; }
        const Text& damSiresSire() const { return fields[2][2]; }
        const Text& damsDamSire() const { return fields[3][1]; }
        const Text& lastText() const { return fields[3][4]; }
    };

    PlainRecordReader();
    ~PlainRecordReader();
    PlainRecordReader(const PlainRecordReader&) = delete;
    PlainRecordReader& operator=(const PlainRecordReader&) = delete;

    // Starts on path from its first byte; the buffers are kept from one file to the next.
    void open(const QString& path);
    // The next record; false at the end of the file, or when the reader stopped.
    bool next(Record& record);
    // True when the file holds something this reader leaves to the record reader (or could not
    // be read); the records given so far are then to be dropped.
    bool stopped() const { return m_state == State::Stopped; }

    struct Masks;

private:
    enum class State { Reading, Done, Stopped };
    enum class Split { Record, NeedMore, End, Stop };
    Split splitRecord(Record& record);
    // Keeps the bytes from the current record on and reads more after them; false when the
    // record does not fit in the buffer or the file cannot be read.
    bool refill();

    QFile m_file;
    State m_state = State::Done;
    QByteArray m_buffer;
    std::vector<Masks> m_masks;
    qsizetype m_pos = 0;  // where the next record begins
    qsizetype m_end = 0;  // bytes of the file in the buffer
    bool m_eof = false;
    bool m_byMasks = false;  // the masks may split the block's lines (it has no lone CR)
};
