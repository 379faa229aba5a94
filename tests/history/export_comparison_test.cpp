#include "history/export_comparison.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <random>

#include "breeding/chunk_split.h"
#include "breeding/stud_book.h"
#include "tests/test_support.h"

namespace {

struct Horse {
    qint32 id;
    QByteArray name, age = "2", sex = "Colt", sire = "SIRE A", damSire = "DAMSIRE",
                     siresSire = "SS";
};

QByteArray recordText(const Horse& h) {
    const QByteArray id = QByteArray::number(h.id);
    return id + ",\"" + h.name + "\"," + h.age + "," + h.sex + "\r\n" + id + ",\"" + h.sire +
           "\"," + h.siresSire + ",SDS,SSS\r\n" + id + ",\"" + h.damSire + "\",DSS,0,0\r\n" + id +
           ",DDS,0,0,Bay\r\n";
}

// The nine chunk files of an export: the records of each, then what follows them (a damaged
// record, say).
struct Export {
    std::array<std::vector<Horse>, kChunks> chunks;
    std::array<QByteArray, kChunks> tails;
    std::array<bool, kChunks> missing{};

    QByteArray chunkText(int k) const {
        QByteArray text;
        for (const Horse& h : chunks[size_t(k)]) text += recordText(h);
        return text + tails[size_t(k)];
    }
};

ChefTable chefTable() { return {{QStringLiteral("SIRE A"), {0, 0, 1, 0, 0}}}; }

QStringList rows(const std::vector<ExportChange>& changes) {
    QStringList out;
    for (const ExportChange& c : changes) out << changeFields(c).join(u'|');
    return out;
}

// A data folder whose chunk files hold before and whose new chunk files (as a cut leaves them
// before its moves) hold after.
struct Folder {
    QTemporaryDir dir;
    DataPaths paths{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("data"))};

    Folder(const Export& before, const Export& after) {
        QDir().mkpath(paths.chunkDir());
        for (int k = 0; k < kChunks; ++k) {
            if (!before.missing[size_t(k)]) writeFile(paths.chunkFile(k), before.chunkText(k));
            if (!after.missing[size_t(k)]) writeFile(newChunkFile(paths, k), after.chunkText(k));
        }
    }

    // The rows of the two books compared as whole books.
    QStringList expected() const {
        return rows(
            compareBooks(StudBook::fromChunks(paths), StudBook::fromNewChunks(paths), chefTable()));
    }
    ExportSide side(bool isNew, bool asBook) const {
        ExportSide side;
        if (isNew) side.fileOf = [this](int k) { return newChunkFile(paths, k); };
        if (asBook)
            side.book = std::make_shared<const StudBook>(isNew ? StudBook::fromNewChunks(paths)
                                                               : StudBook::fromChunks(paths));
        return side;
    }
    // The merge with each side read as files or as a book, the same rows each way.
    void expectSameRows() const {
        const QStringList expected = this->expected();
        for (const bool oldBook : {false, true})
            for (const bool newBook : {false, true}) {
                SCOPED_TRACE(QStringLiteral("old %1, new %2")
                                 .arg(oldBook ? "book" : "files", newBook ? "book" : "files")
                                 .toStdString());
                const std::vector<ExportChange> changes =
                    compareExports(paths, side(false, oldBook), side(true, newBook), chefTable());
                EXPECT_EQ(rows(changes), expected);
                // A new foal's figures are its profile until they are shown or written.
                for (const ExportChange& c : changes)
                    EXPECT_EQ(c.profile.has_value() && c.figures.isEmpty(),
                              c.change == QLatin1String("new"))
                        << c.id;
            }
    }
};

Export exportOf(std::initializer_list<Horse> horses) {
    Export e;
    for (const Horse& h : horses) e.chunks[size_t(chunkNumber(h.id))].push_back(h);
    return e;
}

const Export kBefore = exportOf({{1, "ONE"},
                                 {2, "TWO", "3", "Filly"},
                                 {9999, "LAST OF FILE0"},
                                 {10000, "FIRST OF FILE1"},
                                 {25000, "IN FILE2"},
                                 {80000, "EIGHTY", "5", "Horse"},
                                 {123456, "FAR", "4", "Mare"}});

}  // namespace

// The merge gives the rows of the two whole books compared, each side read from its files or
// from a book of them.
TEST(ExportComparison, GivesTheRowsOfTheTwoBooksCompared) {
    const auto with = [](const std::function<void(Export&)>& change) {
        Export e = kBefore;
        change(e);
        return e;
    };
    const struct {
        const char* what;
        Export after;
        int rowCount;  // as a check that the case shows something
    } cases[] = {
        {"the same export", kBefore, 0},
        {"a new foal in file0 and one in file8", with([](Export& e) {
             e.chunks[0].push_back({3, "NEW FOAL", "0", "Filly", "SIRE A"});
             e.chunks[8].push_back({123457, "NEWEST"});
         }),
         2},
        {"a horse gone", with([](Export& e) { e.chunks[2].clear(); }), 1},
        {"a horse renamed, one with another sire, a sex that is no growing up", with([](Export& e) {
             e.chunks[0][0].name = "ONE II";
             e.chunks[1][0].sire = "SIRE Z";
             e.chunks[8][0].sex = "Mare";
         }),
         3},
        {"growing up and a year older is no change", with([](Export& e) {
             e.chunks[0][1].sex = "Mare";
             e.chunks[0][1].age = "4";
             e.chunks[8][0].sex = "Gelding";
         }),
         0},
        {"a damaged record in a new chunk: its horses after it are not called gone",
         with([](Export& e) {
             e.chunks[0].resize(1);
             e.tails[0] = "2,\"TWO\",3\r\n";
         }),
         1},
        {"a new chunk file that is missing", with([](Export& e) { e.missing[8] = true; }), 1},
        {"IDs interleaved across chunk files: a record in the wrong file is reached by none",
         with([](Export& e) {
             e.chunks[0].push_back({15000, "IN FILE0 BY MISTAKE"});
             e.chunks[1].insert(e.chunks[1].begin(), {5, "IN FILE1 BY MISTAKE"});
             e.chunks[1].push_back({15001, "NEW IN FILE1"});
         }),
         1},
        {"IDs out of order in a chunk, and an ID twice: the first one counts", with([](Export& e) {
             e.chunks[0] = {{9999, "LAST OF FILE0"},
                            {1, "ONE"},
                            {2, "TWO", "3", "Filly"},
                            {1, "ONE AGAIN"},
                            {4, "FOUR"}};
             e.chunks[8].push_back({80000, "EIGHTY TWICE"});
         }),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Folder folder(kBefore, c.after);
        EXPECT_EQ(folder.expected().size(), c.rowCount);
        folder.expectSameRows();
        // The same with the two exports the other way round.
        const Folder back(c.after, kBefore);
        back.expectSameRows();
    }
}

// A damaged record in the old chunks: the horses it kept from the old book are not called new,
// and the stop names the chunk file.
TEST(ExportComparison, AStopInTheOldChunksNamesTheChunkFile) {
    Export before = kBefore;
    before.tails[1] = "x,\"BROKEN\"\r\n";
    Export after = kBefore;
    after.chunks[1].push_back({10001, "NEW BUT NOT TOLD"});
    after.chunks[2].push_back({25001, "NEW"});
    const Folder folder(before, after);
    const std::vector<ExportChange> changes = compareExports(
        folder.paths, folder.side(false, false), folder.side(true, false), chefTable());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].id, 25001);
    EXPECT_EQ(changes[1].change, QStringLiteral("stopped"));
    EXPECT_TRUE(changes[1].was.startsWith(QDir::toNativeSeparators(folder.paths.chunkFile(1))))
        << changes[1].was.toStdString();
    folder.expectSameRows();
}

// Random exports with new, gone, changed and moved horses, records out of order and twice,
// damaged and missing chunk files: the merge gives the two books' rows.
TEST(ExportComparison, GivesTheBooksRowsOnRandomExports) {
    const QByteArray names[] = {"A", "B", "C"};
    const QByteArray sexes[] = {"Colt", "Horse", "Gelding", "Filly", "Mare"};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const auto randomExport = [&](bool ordered) {
            Export e;
            for (int k = 0; k < kChunks; ++k) {
                const qint32 base = k * 10000;
                qint32 id = k == 0 ? pick(3) : base;
                for (int n = pick(12); n > 0; --n) {
                    id += 1 + pick(3);
                    Horse h{id,
                            names[pick(3)],
                            QByteArray::number(pick(5)),
                            sexes[pick(5)],
                            "SIRE " + names[pick(3)],
                            "DS " + names[pick(2)],
                            "SS " + names[pick(2)]};
                    if (!ordered && pick(8) == 0) h.id = base + pick(40);  // out of order
                    if (pick(15) == 0) h.id += 10000;                      // another chunk's
                    e.chunks[size_t(k)].push_back(h);
                }
                if (pick(12) == 0) e.tails[size_t(k)] = "7,\"BROKEN\",2\r\n";
                if (pick(30) == 0) e.missing[size_t(k)] = true;
            }
            return e;
        };
        const Folder folder(randomExport(seed % 2 == 0), randomExport(seed % 3 == 0));
        folder.expectSameRows();
    }
}

// In steps of any size the comparison gives the rows it gives in one go, and says when it is
// done.
TEST(ExportComparison, InStepsGivesTheSameRows) {
    Export after = kBefore;
    after.chunks[0][0].name = "ONE II";
    after.chunks[4].push_back({45000, "NEW"});
    after.chunks[8].clear();
    const Folder folder(kBefore, after);
    const QStringList whole = folder.expected();
    ASSERT_EQ(whole.size(), 4);
    for (const qint64 step : {1, 2, 5, 1000}) {
        SCOPED_TRACE(step);
        ExportComparison comparison(folder.paths, folder.side(false, false),
                                    folder.side(true, false), chefTable());
        EXPECT_FALSE(comparison.done());
        EXPECT_TRUE(comparison.takeChanges().empty());  // nothing before it is done
        int steps = 0;
        qint64 read = 0;
        while (!comparison.advance(step)) {
            ++steps;
            EXPECT_GT(comparison.recordsRead(), read);
            // A step of the merge reads at most one record of each side, the start of a chunk one
            // more.
            EXPECT_LE(comparison.recordsRead(), read + step + 4);
            read = comparison.recordsRead();
        }
        EXPECT_TRUE(comparison.done());
        EXPECT_EQ(comparison.recordsRead(), 7 + 6);
        if (step == 1) EXPECT_GE(steps, 3);
        EXPECT_EQ(rows(comparison.takeChanges()), whole);
    }
}
