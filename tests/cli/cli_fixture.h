#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include "shared/data_paths.h"

// A data folder for the command line: the chef-de-race table (ALPHA B2; BRAVO I1 C1; CHARLIE
// B1 I1; DELTA S2; ECHO C1 P1; the rest unused names), a sire list of three stallions and a
// breeding file of the given bytes.
struct CliData {
    QTemporaryDir dir;
    DataPaths paths;

    CliData();
    void writeBreeding(const QByteArray& bytes);
    // The arguments with --data and the folder in front.
    QStringList args(const QStringList& arguments) const;
};

// The four lines of a horse, CRLF ended: id,"name",age,sex / id,sire,sire's sire,sire's
// dam-sire,sire's sire's sire / id,dam-sire,dam-sire's sire,0,0 / id,dam's dam-sire,0,0,Bay.
// The names are in chart order (sire, sire's sire, dam-sire, sire's sire's sire, sire's
// dam-sire, dam-sire's sire, dam's dam-sire).
QByteArray horse(qint32 id, const QByteArray& name, int age, const QByteArray& sex,
                 const QList<QByteArray>& ancestors);

// The small breeding file most cases use:
//   1 ZARIDOR 3yo Colt      ALPHA, BRAVO, ECHO, DELTA, CHARLIE, ALPHA, BRAVO
//   2 CAFÉ NOIR (É Latin-1) 4yo Filly, no ancestor in the table (N1 to N7)
//   3 "RAIN, OR SHINE" 5yo Mare  DELTA, ECHO, DELTA, ...
//   3 SECOND THREE 6yo Horse (a repeated ID: never reached)
//   10005 LOST HORSE 2yo Colt (in chunk 0's lines, but its ID names chunk 1)
QByteArray smallBreedingFile();

// Every file and folder under folder, sorted: a run that writes nothing leaves it the same.
QStringList filesUnder(const QString& folder);
