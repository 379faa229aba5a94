/*
 * Builds the data folder a test runs the program on, then starts the program over it. The
 * constructor sets the paths, the write methods put small made-up files there, and start
 * constructs the Application from the same paths, so the files have to be written first.
 * stampBreedingFile gives the breeding file a chosen time, so that a rewritten one can pass for a
 * later export.
 */
#include "tests/app/app_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "tests/support/record_builder.h"
#include "tests/test_support.h"

AppData::AppData() {
    paths.dataDir = dir.path() + QStringLiteral("/qmx");
    paths.stampDir = dir.path();
    QDir().mkpath(paths.dataDir);
}

// Writes exactly records lines: rows beyond that number are dropped, and missing ones are filled
// in. With 5 rows and 7 records, the last two lines begin "UNUSED 5" and "UNUSED 6".
void AppData::writeChef(const QStringList& chefRows, int records) {
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        if (i < chefRows.size())
            bytes += chefRows[i].toLatin1();
        else
            bytes += "UNUSED " + QByteArray::number(i) + ",0,0,1,1,0";
        bytes += "\r\n";
    }
    writeFile(paths.chefFile(), bytes);
}

void AppData::writeSireList(const QByteArray& bytes) { writeFile(paths.sireListFile(), bytes); }

void AppData::writeBreeding(int horses) {
    QByteArray bytes;
    bytes.reserve(horses * 120);
    for (int n = 1; n <= horses; ++n) bytes += breedingRecord(n);
    writeFile(paths.breedingFile(), bytes);
}

void AppData::writeBreedingBytes(const QByteArray& bytes) {
    writeFile(paths.breedingFile(), bytes);
}

void AppData::writeAll() {
    writeChef(exampleChefRows());
    writeSireList(
        "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
        "DELTA,ECHO,ALPHA,FOXTROT\r\n"
        "ECHO,ALPHA,BRAVO,CHARLIE\r\n");
    writeBreeding(12);
}

StartedApp AppData::start() {
    std::unique_ptr<Application> app;
    // The lambda fills app by reference while closeModalDuring deals with a message box that would
    // otherwise block the test; what it returns is kept for the test to read.
    startupMessage = closeModalDuring([&] { app = std::make_unique<Application>(paths); });
    return StartedApp(std::move(app));
}

QByteArray breedingRecord(int n, const QString& sex) {
    // Fields are derived from n, so records with different numbers can be told apart. The age
    // cycles through 2 to 20: n = 1 gives 3, n = 18 gives 20 and n = 19 gives 2.
    const QByteArray id = QByteArray::number(n);
    // The fields after the name as given: a test may pass the bytes it means to be read.
    return TestRecord{.id = id,
                      .name = "Horse " + id,
                      .age = QByteArray::number(2 + n % 19),
                      .sex = sex.toLatin1(),
                      .sire = "SIRE " + id,
                      .siresSire = "SIRESSIRE " + id,
                      .siresDamSire = "SIRESDAMSIRE " + id,
                      .siresSiresSire = "SIRESSIRESSIRE " + id,
                      .damSire = "DAMSIRE " + id,
                      .damSiresSire = "DAMSIRESSIRE " + id,
                      .damsDamSire = "DAMSDAMSIRE " + id,
                      .quoting = {.whereNeeded = false}}
        .bytes();
}

QStringList exampleChefRows() {
    return {QStringLiteral("ALPHA,2,0,0,0,0"), QStringLiteral("BRAVO,0,1,1,0,0"),
            QStringLiteral("CHARLIE,1,1,0,0,0"), QStringLiteral("DELTA,0,0,0,2,0"),
            QStringLiteral("ECHO,0,0,1,0,1")};
}

void stampBreedingFile(const AppData& data, int day) {
    QFile file(data.paths.breedingFile());
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. The fixed dates
    // make day 2 later than day 1 whatever the clock says; day must be 1 to 31 to be a date in
    // May.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 5, day), QTime(9, 30)),
                                 QFileDevice::FileModificationTime));
}
