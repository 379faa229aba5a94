/*
 * Builds the data folder that the command-line tests run against, and the breeding records that go
 * in it. Constructing a CliData writes the chef-de-race table, the sire list and the small
 * breeding file, so a test can run the program at once or replace a file first. The folder is
 * removed with the CliData, which must therefore outlive the runs that read it.
 */
#include "tests/cli/cli_fixture.h"

#include <QDir>
#include <QDirIterator>

#include "tests/support/record_builder.h"
#include "tests/test_support.h"

CliData::CliData() {
    paths.dataDir = dir.path() + QStringLiteral("/qmx");
    // The parent of the data folder, so a listing of dir covers both.
    paths.stampDir = dir.path();
    QDir().mkpath(paths.dataDir);
    QByteArray chef =
        "ALPHA,2,0,0,0,0\r\nBRAVO,0,1,1,0,0\r\nCHARLIE,1,1,0,0,0\r\nDELTA,0,0,0,2,0\r\n"
        "ECHO,0,0,1,0,1\r\n";
    // Five named records and 195 fillers make a table of 200.
    for (int i = 5; i < 200; ++i) chef += "UNUSED " + QByteArray::number(i) + ",0,0,1,1,0\r\n";
    writeFile(paths.chefFile(), chef);
    writeFile(paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DELTA,ECHO,ALPHA,FOXTROT\r\n"
              "ECHO,ALPHA,BRAVO,CHARLIE\r\n");
    writeBreeding(smallBreedingFile());
}

void CliData::writeBreeding(const QByteArray& bytes) { writeFile(paths.breedingFile(), bytes); }

QStringList CliData::args(const QStringList& arguments) const {
    return QStringList{QStringLiteral("--data"), paths.dataDir} + arguments;
}

// The list must hold all seven names. Its chart order is not the record's order: a.at(4), the
// sire's dam-sire, stands in the record before a.at(3), the sire's sire's sire.
QByteArray horse(qint32 id, const QByteArray& name, int age, const QByteArray& sex,
                 const QList<QByteArray>& a) {
    // The fields after the name as given: a test may pass the bytes it means to be read.
    return TestRecord{.id = QByteArray::number(id),
                      .name = name,
                      .age = QByteArray::number(age),
                      .sex = sex,
                      .sire = a.at(0),
                      .siresSire = a.at(1),
                      .siresDamSire = a.at(4),
                      .siresSiresSire = a.at(3),
                      .damSire = a.at(2),
                      .damSiresSire = a.at(5),
                      .damsDamSire = a.at(6),
                      .quoting = {.whereNeeded = false}}
        .bytes();
}

QByteArray smallBreedingFile() {
    return horse(1, "ZARIDOR", 3, "Colt",
                 {"ALPHA", "BRAVO", "ECHO", "DELTA", "CHARLIE", "ALPHA", "BRAVO"}) +
           horse(2, "CAF\xC9 NOIR", 4, "Filly", {"N1", "N2", "N3", "N4", "N5", "N6", "N7"}) +
           horse(3, "RAIN, OR SHINE", 5, "Mare",
                 {"DELTA (IRE)", "ECHO", "DELTA", "ALPHA", "BRAVO", "CHARLIE", "ECHO"}) +
           horse(3, "SECOND THREE", 6, "Horse", {"ALPHA", "A", "B", "C", "D", "E", "F"}) +
           horse(10005, "LOST HORSE", 2, "Colt", {"BRAVO", "A", "B", "C", "D", "E", "F"});
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // QDirIterator promises no order, and callers compare one listing with another.
    files.sort();
    return files;
}
