#include <gtest/gtest.h>

#include <QSaveFile>
#include <QTemporaryDir>

#include "shared/whole_file.h"
#include "tests/file_size_limit.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

// A write that falls short names the system's reason, as the file-size limit gives it, whether
// the bytes would have fitted a write buffer or not and whether they come at once or in pieces;
// the file keeps what it held and nothing is left beside it.
TEST(WholeFileReasonTest, AShortWriteSaysWhy) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    const struct {
        const char* what;
        qsizetype bytes;
        long long limit;
        int pieces;  // 0: through writeWholeFile
    } cases[] = {
        {"a little past the limit", 3000, 2048, 0},
        {"far past the limit", 256 * 1024, 16 * 1024, 0},
        {"a little past the limit, streamed", 3000, 2048, 3},
        {"far past the limit, streamed", 256 * 1024, 16 * 1024, 64},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("best-mates.csv"));
        writeFile(path, "the file before");
        const QByteArray bytes(c.bytes, 'x');
        const FileError e = thrownFileError([&] {
            FileSizeLimit limit(c.limit);
            if (c.pieces == 0) return writeWholeFile(path, bytes);
            QSaveFile file(path);
            openWholeFile(file);
            const qsizetype piece = c.bytes / c.pieces;
            for (int k = 0; k < c.pieces; ++k) writeAll(file, bytes.mid(k * piece, piece));
            commitWholeFile(file);
        });
        EXPECT_EQ(e.path(), shown(path)) << c.what;
        EXPECT_EQ(e.problem(), QStringLiteral("cannot be written: File too large")) << c.what;
        EXPECT_EQ(readFile(path), QByteArray("the file before")) << c.what;
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("best-mates.csv")}) << c.what;
    }
}

}  // namespace
