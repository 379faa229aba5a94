#include "breeding/record_end.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

constexpr qint64 kFirstTail = 64 * 1024;
constexpr qint64 kMostTail = 4 * 1024 * 1024;

// The shape of a record: the fields on each of its four lines.
constexpr std::array<int, 4> kRecordFields = {4, 5, 5, 5};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<bool> tailEndsAtRecordEnd(QByteArrayView tail, bool wholeFile) {
    const qsizetype n = tail.size();
    if (n == 0 || tail.back() != '\n') return false;
    qsizetype i = 0;
    if (!wholeFile) {
        // The line that tail begins inside is not read: its start is missing.
        while (i < n && tail[i] != '\n' && tail[i] != '\r') ++i;
        if (i == n) return std::nullopt;
        if (tail[i] == '\r' && i + 1 < n && tail[i + 1] == '\n') ++i;
        ++i;
    }
    // The field counts of the last four lines that are not blank, the latest at lines % 4.
    std::array<int, 4> last{};
    qint64 lines = 0;
    int fields = 1;
    bool content = false;     // the line holds more than blanks
    bool fieldStart = true;   // only blanks since the line began or the last comma
    bool quoted = false;      // inside a quoted field
    bool afterQuote = false;  // between a closing quote and the next comma or line end
    for (; i < n; ++i) {
        const char c = tail[i];
        if (quoted) {
            if (c != '"') continue;
            if (i + 1 < n && tail[i + 1] == '"') {
                ++i;
                continue;
            }
            quoted = false;
            afterQuote = true;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && tail[i + 1] == '\n') ++i;
            if (content) last[size_t(lines++ % 4)] = fields;
            fields = 1;
            content = false;
            fieldStart = true;
            afterQuote = false;
            continue;
        }
        if (c == ',') {
            ++fields;
            content = true;
            fieldStart = true;
            afterQuote = false;
            continue;
        }
        if (afterQuote || !fieldStart || isBlank(c)) continue;
        content = true;
        fieldStart = false;
        quoted = c == '"';
    }
    // The last byte is an LF, so only a quoted field can still be open.
    if (quoted) return false;
    if (lines < 4) {
        if (wholeFile) return false;
        return std::nullopt;
    }
    for (size_t k = 0; k < 4; ++k)
        if (last[size_t((lines + qint64(k)) % 4)] != kRecordFields[k]) return false;
    return true;
}

bool endsAtRecordEnd(const QString& path) {
    // A FIFO or a device is never opened: reading one may block.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size <= 0) return false;
    for (qint64 window = kFirstTail;; window *= 4) {
        const qint64 take = qMin(window, size);
        if (!file.seek(size - take)) return false;
        const QByteArray tail = file.read(take);
        // A file that shrank while it was read is still being written.
        if (tail.size() != take) return false;
        if (const std::optional<bool> ends = tailEndsAtRecordEnd(tail, take == size)) return *ends;
        if (take == size || window >= kMostTail) return false;
    }
}
