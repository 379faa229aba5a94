#pragma once

#include <QString>
#include <QStringView>

// Names that many rows of a ranking share (ancestors, ages) kept once for the whole run of the
// program: the text returned refers to the kept characters, so copying and dropping it costs no
// reference count. The store takes at most kInternedLimit characters; past that, a name comes
// back as an ordinary copy.
QString internedName(QStringView name);

inline constexpr qsizetype kInternedLimit = 4 * 1024 * 1024;
