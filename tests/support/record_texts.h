#pragma once

#include <QString>
#include <QStringList>

#include "breeding/breeding_record.h"
#include "tests/support/record_builder.h"

// The texts of a record as the reader gives them, joined by "|": its ID, name, age, sex, the
// second ID and the sire's four names, the third ID and the dam-sire's two, the fourth ID, the
// dam's dam-sire and the last text.
inline QString textsOf(const BreedingRecord& r) {
    return QStringList{QString::number(r.id),
                       r.name,
                       r.age,
                       r.sex,
                       QString::number(r.id2),
                       r.sire,
                       r.siresSire,
                       r.siresDamSire,
                       r.siresSiresSire,
                       QString::number(r.id3),
                       r.damSire,
                       r.damSiresSire,
                       QString::number(r.id4),
                       r.damsDamSire,
                       r.lastText}
        .join(u'|');
}

// The same texts of a test record, as the reader should give them back.
inline QString textsOf(const TestRecord& t) {
    const auto l = [](const QByteArray& b) { return QString::fromLatin1(b); };
    return QStringList{l(t.id),        l(t.name),         l(t.age),
                       l(t.sex),       l(t.id),           l(t.sire),
                       l(t.siresSire), l(t.siresDamSire), l(t.siresSiresSire),
                       l(t.id),        l(t.damSire),      l(t.damSiresSire),
                       l(t.id),        l(t.damsDamSire),  l(t.lastText)}
        .join(u'|');
}
