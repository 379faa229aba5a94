#include "shared/json_keys.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <deque>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a JSON string's bytes between its quotes, decoded as QJsonDocument decodes it: an
// escape it does not know stands for the character escaped.
QString decoded(const char* begin, const char* end) {
    const char* backslash = std::find(begin, end, '\\');
    if (backslash == end) return QString::fromUtf8(begin, end - begin);
    QString text;
    const char* run = begin;
    for (const char* p = backslash; p < end;) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        text += QString::fromUtf8(run, p - run);
        if (++p == end) break;
        const char escaped = *p++;
        switch (escaped) {
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                char16_t unit = 0;
                int digits = 0;
                for (; digits < 4 && p < end && hexValue(*p) >= 0; ++digits, ++p)
                    unit = char16_t(unit * 16 + hexValue(*p));
                text += QChar(unit);
                break;
            }
            default:
                text += QString::fromUtf8(&escaped, 1);
        }
        run = p;
    }
    if (run < end) text += QString::fromUtf8(run, end - run);
    return text;
}

QString decoded(QByteArrayView raw) { return decoded(raw.begin(), raw.end()); }

// One pass over the structure of a JSON text, the keys taken as the text spells them and decoded
// only where a visitor asks, so that a text of many keys is scanned at about the speed of its
// bytes. The visitor's key(walker, key, line) and entry(walker, n, line) return false to end the
// walk.
class Walker {
    static constexpr qsizetype kFew = 8;

public:
    explicit Walker(const QByteArray& json) : m_json(json) {}

    template <class Visitor>
    void run(Visitor& visitor);

    // How many objects and arrays hold the current one; the root is at 0.
    qsizetype depth() const { return qsizetype(m_frames.size()) - 1; }
    // The keys that lead to the current object or array, "entry N" for an array's entry.
    QStringList path() const {
        QStringList keys;
        for (size_t i = 0; i + 1 < m_frames.size(); ++i)
            keys << (m_frames[i].object ? decoded(m_frames[i].lastKey)
                                        : QStringLiteral("entry %1").arg(m_frames[i].entries + 1));
        return keys;
    }
    // The current object's number, in the order objects open.
    qint64 objectNumber() const { return m_frames.back().number; }
    // False when the current object gave the key before.
    bool firstTimeHere(QByteArrayView key) {
        const QByteArrayView spelt = spelling(key);
        Frame& frame = m_frames.back();
        // Most objects hold a few keys: they are compared one by one, without a hash.
        if (frame.many.isEmpty()) {
            for (const QByteArrayView& earlier : frame.few)
                if (earlier == spelt) return false;
            if (frame.few.size() < kFew) {
                frame.few.append(spelt);
                return true;
            }
            for (const QByteArrayView& earlier : frame.few) frame.many.insert(earlier);
        }
        const qsizetype before = frame.many.size();
        frame.many.insert(spelt);
        return frame.many.size() > before;
    }

private:
    struct Frame {
        bool object = false;
        bool expectKey = true;    // objects: the next string is a key
        bool entryBegun = false;  // arrays: the current entry has shown a byte
        qint64 entries = 0;       // arrays: entries before the current one
        qint64 number = 0;        // objects: their number in the text
        QByteArrayView lastKey;   // objects: as the text spells it
        // Objects: the keys as spelling() gives them, when a visitor asks; the first few, then all.
        QVarLengthArray<QByteArrayView, kFew> few;
        QSet<QByteArrayView> many;
    };

    // One spelling for all texts that decode alike: the text's own UTF-8 when it has no escape;
    // otherwise its decoded UTF-8, or, when it is not valid UTF-16, a byte that UTF-8 never has
    // followed by its UTF-16.
    QByteArrayView spelling(QByteArrayView key) {
        if (!key.contains('\\')) return key;
        const QString text = decoded(key);
        bool valid = true;
        for (qsizetype i = 0; i < text.size() && valid; ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                valid = false;
        }
        m_spellings.push_back(valid ? text.toUtf8()
                                    : QByteArray(1, '\xFF') +
                                          QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                     text.size() * qsizetype(sizeof(char16_t))));
        return m_spellings.back();
    }

    const QByteArray& m_json;
    std::vector<Frame> m_frames;
    std::deque<QByteArray> m_spellings;  // of keys with escapes, which the sets point into
};

template <class Visitor>
void Walker::run(Visitor& visitor) {
    qint64 line = 1;
    qint64 objects = 0;
    const char* const begin = m_json.constData();
    const char* const end = begin + m_json.size();

    // Called at the first byte of any value: an array counts its entries there.
    const auto valueBegins = [&]() -> bool {
        if (m_frames.empty() || m_frames.back().object || m_frames.back().entryBegun) return true;
        m_frames.back().entryBegun = true;
        return visitor.entry(*this, m_frames.back().entries + 1, line);
    };
    for (const char* p = begin; p < end; ++p) {
        switch (*p) {
            case '\n':
                ++line;
                break;
            case ' ':
            case '\t':
            case '\r':
            case ':':
                break;
            case '"': {
                const qint64 at = line;
                const char* const first = p + 1;
                const char* q = first;
                for (; q < end && *q != '"'; ++q) {
                    if (*q == '\\' && q + 1 < end) ++q;
                    if (*q == '\n') ++line;
                }
                p = q < end ? q : end - 1;
                if (!m_frames.empty() && m_frames.back().object && m_frames.back().expectKey) {
                    m_frames.back().expectKey = false;
                    m_frames.back().lastKey = QByteArrayView(first, q - first);
                    if (!visitor.key(*this, m_frames.back().lastKey, at)) return;
                } else if (!valueBegins()) {
                    return;
                }
                break;
            }
            case '{':
            case '[': {
                if (!valueBegins()) return;
                Frame frame;
                frame.object = *p == '{';
                if (frame.object) frame.number = ++objects;
                m_frames.push_back(std::move(frame));
                break;
            }
            case '}':
            case ']':
                if (!m_frames.empty()) m_frames.pop_back();
                break;
            case ',':
                if (m_frames.empty()) break;
                if (m_frames.back().object) {
                    m_frames.back().expectKey = true;
                } else {
                    ++m_frames.back().entries;
                    m_frames.back().entryBegun = false;
                }
                break;
            default:
                if (!valueBegins()) return;
        }
    }
}

// Whether keys begins with path and then name.
bool leadsTo(const QStringList& keys, const QStringList& path, const QString& name) {
    if (keys.size() <= path.size() || keys[path.size()] != name) return false;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (keys[i] != path[i]) return false;
    return true;
}

}  // namespace

std::optional<JsonPlace> firstRepeatedJsonKey(const QByteArray& json) {
    struct Visitor {
        std::optional<JsonPlace> found;
        bool key(Walker& walker, QByteArrayView key, qint64 line) {
            if (walker.firstTimeHere(key)) return true;
            found = JsonPlace{walker.path() + QStringList{decoded(key)}, line};
            return false;
        }
        bool entry(Walker&, qint64, qint64) { return true; }
    } visitor;
    Walker(json).run(visitor);
    return visitor.found;
}

qint64 jsonLineOf(const QByteArray& json, const QStringList& keys) {
    struct Visitor {
        explicit Visitor(const QStringList& keys) : keys(keys) {}
        const QStringList& keys;
        qsizetype depth = 0;  // how many of keys lead to the line found
        qint64 line = 0;
        // The place at walker then name, when it is a deeper one among keys than found yet.
        bool reached(const Walker& walker, const QString& name, qint64 at) {
            if (walker.depth() + 1 <= depth || walker.depth() >= keys.size() ||
                !leadsTo(keys, walker.path(), name))
                return true;
            depth = walker.depth() + 1;
            line = at;
            return depth < keys.size();
        }
        bool key(Walker& walker, QByteArrayView key, qint64 at) {
            // Decoded only at a depth where it may count.
            if (walker.depth() + 1 <= depth || walker.depth() >= keys.size()) return true;
            return reached(walker, decoded(key), at);
        }
        bool entry(Walker& walker, qint64 n, qint64 at) {
            if (walker.depth() + 1 <= depth || walker.depth() >= keys.size()) return true;
            return reached(walker, QStringLiteral("entry %1").arg(n), at);
        }
    } visitor(keys);
    if (keys.isEmpty()) return 0;
    Walker(json).run(visitor);
    return visitor.line;
}

std::vector<std::pair<QString, qint64>> jsonKeysOf(const QByteArray& json,
                                                   const QStringList& keys) {
    struct Visitor {
        explicit Visitor(const QStringList& keys) : keys(keys) {}
        const QStringList& keys;
        qint64 object = 0;  // the number of the object whose keys are taken, once found
        std::vector<std::pair<QString, qint64>> found;
        bool key(Walker& walker, QByteArrayView key, qint64 line) {
            if (object == 0 && walker.depth() == keys.size() && walker.path() == keys)
                object = walker.objectNumber();
            if (walker.objectNumber() == object) found.emplace_back(decoded(key), line);
            return true;
        }
        bool entry(Walker&, qint64, qint64) { return true; }
    } visitor(keys);
    Walker(json).run(visitor);
    return visitor.found;
}
