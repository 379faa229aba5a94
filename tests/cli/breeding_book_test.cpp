#include "cli/horse_source.h"

#include <gtest/gtest.h>

#include "breeding/record_reader.h"
#include "tests/cli/cli_fixture.h"
#include "tests/test_support.h"

// Many IDs found in one read: each gets what its own search finds, and a malformed record is the
// problem of exactly the searches that had not ended before it.
TEST(FindHorsesInBreedingFile, GivesEachIdWhatItsOwnSearchGives) {
    CliData data;
    const QList<QByteArray> names = {"A", "B", "C", "D", "E", "F", "G"};
    QByteArray bytes;
    for (qint32 id = 1; id <= 9999; ++id)
        bytes += horse(id, "HORSE " + QByteArray::number(id), 3, "Mare", names);
    // Record 10,000 begins the lines of chunk 1; the record after 10,001 is malformed.
    bytes += horse(10000, "TEN THOUSAND", 3, "Mare", names);
    bytes += horse(10001, "TEN THOUSAND ONE", 3, "Mare", names);
    bytes += "10002,\"BAD\",3,Mare\r\n10002,A,B\r\n";
    bytes += horse(10003, "AFTER", 3, "Mare", names);
    data.writeBreeding(bytes);
    // Where the record reader finds the fault.
    const qint64 badLine = thrownFileError([&] {
                               BreedingRecordReader reader(data.paths.breedingFile());
                               BreedingRecord record;
                               while (reader.next(record)) {
                               }
                           }).line();
    ASSERT_GT(badLine, 40004);

    const struct {
        qint32 id;
        const char* name;  // nullptr: not found
        bool problem;
    } cases[] = {
        {5, "HORSE 5", false},          {9999, "HORSE 9999", false},
        {10000, "TEN THOUSAND", false}, {10001, "TEN THOUSAND ONE", false},
        {10003, nullptr, true},         {10002, nullptr, true},
        {25000, nullptr, true},         {5, "HORSE 5", false},
    };
    std::vector<qint32> ids;
    for (const auto& c : cases) ids.push_back(c.id);
    const std::map<qint32, HorseSearch> found =
        findHorsesInBreedingFile(data.paths.breedingFile(), ids);
    EXPECT_EQ(found.size(), 7u);
    for (const auto& c : cases) {
        const HorseSearch& search = found.at(c.id);
        EXPECT_EQ(search.record ? search.record->name.toStdString() : "none",
                  c.name ? c.name : "none")
            << c.id;
        ASSERT_EQ(search.problem.has_value(), c.problem) << c.id;
        if (c.problem) EXPECT_EQ(search.problem->line(), badLine) << c.id;
    }

    // Without the IDs past it, the bad record is never read.
    const std::map<qint32, HorseSearch> early =
        findHorsesInBreedingFile(data.paths.breedingFile(), {7, 10001});
    EXPECT_FALSE(early.at(7).problem || early.at(10001).problem);
    EXPECT_EQ(early.at(10001).record->name, QStringLiteral("TEN THOUSAND ONE"));
    // An ID of chunk 0 that no record has ends at the first record of chunk 1.
    const std::map<qint32, HorseSearch> missing =
        findHorsesInBreedingFile(data.paths.breedingFile(), {0});
    EXPECT_FALSE(missing.at(0).record || missing.at(0).problem);
}
