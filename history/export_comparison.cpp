#include "history/export_comparison.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "breeding/breeding_record.h"
#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "dosage/exact_figures.h"
#include "dosage/pedigree_text.h"

namespace {

// The texts a side gives of a record: name, age, sex, then the seven sire-line ancestors in
// chart order.
constexpr int tName = 0;
constexpr int tAge = 1;
constexpr int tSex = 2;
constexpr int tLine = 3;
constexpr int tTexts = tLine + 7;

// Where each text of the file goes among the side's texts; -1 for one not kept.
constexpr std::array<int, kRecordTexts> slotsOfRecordTexts() {
    std::array<int, kRecordTexts> slot{};
    slot.fill(-1);
    slot[RecordText::kName] = tName;
    slot[RecordText::kAge] = tAge;
    slot[RecordText::kSex] = tSex;
    for (int k = 0; k < 7; ++k) slot[kSireLineTexts[size_t(k)]] = tLine + k;
    return slot;
}
constexpr std::array<int, kRecordTexts> kSlotOf = slotsOfRecordTexts();

// The seven ancestors' names in chart order, as the "was" text names them.
const char* const kAncestorNames[7] = {"sire",           "siresSire",    "damSire",
                                       "siresSiresSire", "siresDamSire", "damSiresSire",
                                       "damsDamSire"};

// One record's texts, owned.
struct HeldRecord {
    qint32 id = 0;
    std::string bytes;
    std::array<qint32, tTexts> start{}, length{};

    QByteArrayView text(int t) const {
        return {bytes.data() + start[size_t(t)], qsizetype(length[size_t(t)])};
    }
};

// The chunk of one side being read: the records a lookup reaches, in ascending ID order.
class Side {
public:
    Side(const DataPaths& paths, ExportSide source) : m_paths(paths), m_source(std::move(source)) {
        if (!m_source.book && !m_source.fileOf)
            m_source.fileOf = [this](int k) { return m_paths.chunkFile(k); };
    }

    // Starts chunk k: streamed as the side holds it, or (sorted) gathered and sorted first.
    void open(int k, bool sorted, qint64& read) {
        m_chunk = k;
        m_sorted = sorted;
        m_disordered = false;
        m_have = false;
        m_problem.reset();
        m_gathered.clear();
        m_next = 0;
        m_reader.reset();
        if (book()) {
            if (const FileError* problem = book()->problemFor(k == 0 ? 0 : k * 10000))
                m_problem = *problem;
            if (m_rowOfChunk < 0) m_rowOfChunk = m_row;
            m_row = m_rowOfChunk;
            if (sorted) gatherBook(read);
            return;
        }
        try {
            m_reader.emplace(m_source.fileOf(k));
        } catch (const FileError& e) {
            failed(e);
            return;
        }
        if (sorted) gatherFile(read);
    }
    // The chunk is done with: the next one starts after its records.
    void close() {
        if (book()) {
            while (m_row < book()->size() && book()->chunk(m_row) <= m_chunk) ++m_row;
            m_rowOfChunk = -1;
        }
        m_reader.reset();
        if (m_problem) m_problems.push_back(*m_problem);
    }

    // Goes to the next record of the chunk; false at its end, and when the records turn out of
    // ID order (disordered()).
    bool next(qint64& read) {
        if (m_sorted) {
            if (m_next >= m_gathered.size()) return false;
            m_held = &m_gathered[m_next++];
            m_id = m_held->id;
            return true;
        }
        return book() ? nextOfBook(read) : nextOfFile(read);
    }
    bool disordered() const { return m_disordered; }
    // The problem that ended the chunk's file (or that kept the book from it).
    bool hasProblem() const { return m_problem.has_value(); }

    qint32 id() const { return m_id; }
    QByteArrayView text(int t) const {
        if (m_held) return m_held->text(t);
        const StudBook& b = *book();
        const qint32 name = t == tName  ? b.name(m_bookRow)
                            : t == tAge ? b.age(m_bookRow)
                            : t == tSex ? b.sex(m_bookRow)
                                        : b.line(m_bookRow)[size_t(t - tLine)];
        return b.names().bytes(name);
    }
    QString string(int t) const { return QString::fromLatin1(text(t)); }

    // Every problem met, in the order met: the book's own when the side is one.
    std::vector<FileError> problems() const { return book() ? book()->problems() : m_problems; }

private:
    const StudBook* book() const { return m_source.book.get(); }

    void failed(const FileError& e) {
        const QString path = m_source.fileOf(m_chunk);
        const QString named = m_paths.chunkFile(m_chunk);
        m_problem = e.path() == path && path != named ? FileError(named, e.line(), e.problem()) : e;
        m_reader.reset();
    }

    // The next record of the file, its texts in m_record; false at the end or a problem.
    bool readRecord(HeldRecord& into, qint64& read) {
        if (!m_reader) return false;
        into.bytes.clear();
        const auto take = [&into](RecordText t, QByteArrayView bytes) {
            const int slot = kSlotOf[size_t(t)];
            if (slot < 0) return;
            into.start[size_t(slot)] = qint32(into.bytes.size());
            into.length[size_t(slot)] = qint32(bytes.size());
            into.bytes.append(bytes.data(), size_t(bytes.size()));
        };
        try {
            if (!m_reader->next(into.id, take)) {
                m_reader.reset();
                return false;
            }
        } catch (const FileError& e) {
            failed(e);
            return false;
        }
        ++read;
        return true;
    }

    bool accept(qint32 id) {
        if (m_have && id < m_id) {
            m_disordered = true;
            return false;
        }
        m_have = true;
        m_id = id;
        return true;
    }

    bool nextOfFile(qint64& read) {
        m_held = &m_record;
        while (readRecord(m_record, read)) {
            const qint32 id = m_record.id;
            // A record of another chunk's IDs, or a later one of an ID, no lookup reaches.
            if (chunkNumber(id) != m_chunk || (m_have && id == m_id)) continue;
            return accept(id);
        }
        return false;
    }

    bool nextOfBook(qint64& read) {
        m_held = nullptr;
        const StudBook& b = *book();
        for (; m_row < b.size() && b.chunk(m_row) == m_chunk; ++m_row) {
            ++read;
            if (!b.reachable(m_row)) continue;
            m_bookRow = m_row++;
            return accept(b.id(m_bookRow));
        }
        return false;
    }

    // The chunk's records as a lookup reaches them, each ID's first, by ascending ID.
    void gatherFile(qint64& read) {
        HeldRecord record;
        while (readRecord(record, read))
            if (chunkNumber(record.id) == m_chunk) m_gathered.push_back(record);
        sortGathered();
    }
    void gatherBook(qint64& read) {
        const StudBook& b = *book();
        HeldRecord record;
        for (qsizetype r = m_row; r < b.size() && b.chunk(r) == m_chunk; ++r) {
            ++read;
            if (!b.reachable(r)) continue;
            m_bookRow = r;
            m_held = nullptr;
            record.id = b.id(r);
            record.bytes.clear();
            for (int t = 0; t < tTexts; ++t) {
                const QByteArrayView bytes = text(t);
                record.start[size_t(t)] = qint32(record.bytes.size());
                record.length[size_t(t)] = qint32(bytes.size());
                record.bytes.append(bytes.data(), size_t(bytes.size()));
            }
            m_gathered.push_back(record);
        }
        sortGathered();
    }
    void sortGathered() {
        std::stable_sort(m_gathered.begin(), m_gathered.end(),
                         [](const HeldRecord& a, const HeldRecord& b) { return a.id < b.id; });
        m_gathered.erase(
            std::unique(m_gathered.begin(), m_gathered.end(),
                        [](const HeldRecord& a, const HeldRecord& b) { return a.id == b.id; }),
            m_gathered.end());
    }

    DataPaths m_paths;
    ExportSide m_source;
    int m_chunk = 0;
    bool m_sorted = false;
    bool m_disordered = false;
    bool m_have = false;  // a record of the chunk was given: m_id is the last ID
    qint32 m_id = 0;
    std::optional<FileError> m_problem;
    std::vector<FileError> m_problems;
    // From a file: the reader and the record read; sorted: the chunk's records.
    std::optional<BreedingRecordReader> m_reader;
    HeldRecord m_record;
    std::vector<HeldRecord> m_gathered;
    size_t m_next = 0;
    const HeldRecord* m_held = nullptr;  // the record given, unless it is the book's row
    // From a book: the next row to look at, the row given and where the chunk begins.
    qsizetype m_row = 0;
    qsizetype m_bookRow = 0;
    qsizetype m_rowOfChunk = -1;
};

ExportChange entry(const QString& change, const Side& side) {
    ExportChange c;
    c.change = change;
    c.id = side.id();
    c.name = side.string(tName);
    c.age = side.string(tAge);
    c.sex = side.string(tSex);
    c.sire = side.string(tLine + 0);
    c.damSire = side.string(tLine + 2);
    return c;
}

// The new foal's profile; its figure texts are made when it is shown or written.
Profile newFoalProfile(const ChefTable& table, const Side& side) {
    AncestorNames names;
    for (int k = 0; k < 7; ++k) names[size_t(k)] = side.string(tLine + k);
    return profileOf(dosageGrid(table, names));
}

// What changed from before's record to after's; empty when nothing did.
QString whatChanged(const Side& before, const Side& after) {
    QStringList was;
    if (before.text(tName) != after.text(tName))
        was << QStringLiteral("name: ") + before.string(tName);
    for (int k = 0; k < 7; ++k)
        if (before.text(tLine + k) != after.text(tLine + k))
            was << QLatin1String(kAncestorNames[k]) + QStringLiteral(": ") +
                       before.string(tLine + k);
    if (before.text(tSex) != after.text(tSex)) {
        const QString oldSex = before.string(tSex);
        if (!isGrowingUp(oldSex, after.string(tSex))) was << QStringLiteral("sex: ") + oldSex;
    }
    return was.join(QStringLiteral("; "));
}

}  // namespace

struct ExportComparison::State {
    State(const DataPaths& paths, ExportSide b, ExportSide a, const ChefTable& t)
        : before(paths, std::move(b)), after(paths, std::move(a)), table(t) {}

    Side before, after;
    ChefTable table;
    int chunk = -1;  // the chunk being compared; kChunks when done
    bool sorted = false;
    bool haveBefore = false, haveAfter = false;
    qint64 read = 0;
    std::vector<ExportChange> added, gone, changed;
    // The chunk's new and gone horses, kept once the other side's chunk turns out whole.
    std::vector<ExportChange> chunkAdded, chunkGone;
    size_t changedBefore = 0;  // changed's size when the chunk began

    void start(int k, bool inOrder) {
        chunk = k;
        sorted = !inOrder;
        chunkAdded.clear();
        chunkGone.clear();
        changed.resize(changedBefore = inOrder ? changed.size() : changedBefore);
        before.open(k, sorted, read);
        after.open(k, sorted, read);
        haveBefore = before.next(read);
        haveAfter = after.next(read);
    }
    void finishChunk() {
        before.close();
        after.close();
        if (!before.hasProblem()) added.insert(added.end(), chunkAdded.begin(), chunkAdded.end());
        if (!after.hasProblem()) gone.insert(gone.end(), chunkGone.begin(), chunkGone.end());
        if (chunk + 1 < kChunks)
            start(chunk + 1, true);
        else
            chunk = kChunks;
    }
    // One step of the merge: false when the chunk's records are out of order and it starts again
    // sorted.
    void step() {
        if (before.disordered() || after.disordered()) {
            start(chunk, false);
            return;
        }
        if (!haveBefore && !haveAfter) {
            finishChunk();
            return;
        }
        if (haveBefore && (!haveAfter || before.id() < after.id())) {
            chunkGone.push_back(entry(QStringLiteral("gone"), before));
            haveBefore = before.next(read);
        } else if (haveAfter && (!haveBefore || after.id() < before.id())) {
            ExportChange c = entry(QStringLiteral("new"), after);
            c.profile = newFoalProfile(table, after);
            chunkAdded.push_back(std::move(c));
            haveAfter = after.next(read);
        } else {
            if (QString was = whatChanged(before, after); !was.isEmpty()) {
                ExportChange c = entry(QStringLiteral("changed"), after);
                c.was = std::move(was);
                changed.push_back(std::move(c));
            }
            haveBefore = before.next(read);
            haveAfter = after.next(read);
        }
    }
};

ExportComparison::ExportComparison(const DataPaths& paths, ExportSide before, ExportSide after,
                                   const ChefTable& table)
    : m(std::make_unique<State>(paths, std::move(before), std::move(after), table)) {}

ExportComparison::~ExportComparison() = default;

bool ExportComparison::advance(qint64 records) {
    if (m->chunk < 0) m->start(0, true);
    const qint64 until = m->read + std::max<qint64>(records, 1);
    while (m->chunk < kChunks && m->read < until) m->step();
    return done();
}

bool ExportComparison::done() const { return m->chunk >= kChunks; }

qint64 ExportComparison::recordsRead() const { return m->read; }

std::vector<ExportChange> ExportComparison::takeChanges() {
    if (!done()) return {};
    std::vector<ExportChange> all = std::move(m->added);
    all.insert(all.end(), m->gone.begin(), m->gone.end());
    all.insert(all.end(), m->changed.begin(), m->changed.end());
    for (const Side* side : {&m->before, &m->after})
        for (const FileError& e : side->problems()) {
            ExportChange c;
            c.change = QStringLiteral("stopped");
            c.was = e.message();
            all.push_back(std::move(c));
        }
    m->added.clear();
    m->gone.clear();
    m->changed.clear();
    return all;
}

std::vector<ExportChange> compareExports(const DataPaths& paths, ExportSide before,
                                         ExportSide after, const ChefTable& table) {
    ExportComparison comparison(paths, std::move(before), std::move(after), table);
    while (!comparison.advance(qint64(1) << 40)) {
    }
    return comparison.takeChanges();
}
