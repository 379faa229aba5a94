#pragma once

#include <QByteArray>
#include <QStringList>

#include "dosage/chef_table.h"

// The worked-example chef rows (ALPHA B2; BRAVO I1 C1; CHARLIE B1 I1; DELTA S2; ECHO C1 P1)
// padded to 200 rows with names that no test uses.
ChefTable exampleTable();

// ALPHA, BRAVO, CHARLIE, DELTA, ECHO and a name the table lacks.
const QStringList& exampleNames();

// The four CRLF-ended lines of horse id: "NAME id", age 2 + id % 19, the sex given; her sire
// (and his sire CHARLIE) and her dam-sire as given, the other ancestors named after the id.
QByteArray horseLines(int id, const QByteArray& sex, const QString& sire, const QString& damSire);
