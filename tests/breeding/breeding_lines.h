#pragma once

#include <QByteArray>
#include <utility>
#include <vector>

// A generated breeding file: horse n (from 1) has four lines whose fields are named after n;
// every seventh horse's name holds the Latin-1 byte 0xE9.
//   n,"NAME n",age,sex
//   n,"SIRE n","SS n","SDS n","SSS n"
//   n,"DS n","DSS n",0,0
//   n,"DDS n",0,0,"END n"

inline QByteArray horseName(qint64 id) {
    return (id % 7 == 0 ? QByteArray("CAF\xE9 ") : QByteArray("NAME ")) + QByteArray::number(id);
}

inline QByteArray horseSex(qint64 id) {
    static const char* const sexes[] = {"Colt", "Filly", "Horse", "Mare"};
    return sexes[id % 4];
}

inline QByteArray horseAge(qint64 id) { return QByteArray::number(2 + id % 5); }

// Line number line (from 1) of the generated file, without a line end.
inline QByteArray breedingLine(qint64 line) {
    const qint64 id = (line - 1) / 4 + 1;
    const QByteArray n = QByteArray::number(id);
    switch ((line - 1) % 4) {
        case 0:
            return n + ",\"" + horseName(id) + "\"," + horseAge(id) + "," + horseSex(id);
        case 1:
            return n + ",\"SIRE " + n + "\",\"SS " + n + "\",\"SDS " + n + "\",\"SSS " + n + "\"";
        case 2:
            return n + ",\"DS " + n + "\",\"DSS " + n + "\",0,0";
        default:
            return n + ",\"DDS " + n + "\",0,0,\"END " + n + "\"";
    }
}

// Lines first to last, each followed by lineEnd. The first 400,004 lines are generated once and
// cut from there.
inline QByteArray breedingLines(qint64 first, qint64 last, const QByteArray& lineEnd) {
    constexpr qint64 kCached = 400004;
    static const auto cache = [] {
        std::pair<QByteArray, std::vector<qsizetype>> c;
        c.first.reserve(kCached * 40);
        c.second.reserve(kCached + 1);
        for (qint64 line = 1; line <= kCached; ++line) {
            c.second.push_back(c.first.size());
            c.first += breedingLine(line);
            c.first += "\r\n";
        }
        c.second.push_back(c.first.size());
        return c;
    }();
    if (first > last) return {};
    if (last <= kCached) {
        const qsizetype from = cache.second[first - 1];
        QByteArray out = cache.first.mid(from, cache.second[last] - from);
        if (lineEnd != "\r\n") out.replace("\r\n", lineEnd);
        return out;
    }
    QByteArray out;
    for (qint64 line = first; line <= last; ++line) {
        out += breedingLine(line);
        out += lineEnd;
    }
    return out;
}
