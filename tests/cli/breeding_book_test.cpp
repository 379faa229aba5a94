#include <gtest/gtest.h>

#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "tests/cli/cli_fixture.h"
#include "tests/test_support.h"

// The command line's book of the breeding file: each ID gets what a lookup of the chunk files
// would find, and a malformed record is the problem of exactly the lookups that had not ended
// before it (a lookup ends at its record, or at the first record past its chunk's lines).
TEST(StudBookFromBreedingFile, GivesEachIdWhatALookupGives) {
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
    const StudBook book = StudBook::fromBreedingFile(data.paths.breedingFile());
    EXPECT_EQ(book.size(), 10001);
    for (const auto& c : cases) {
        std::optional<BreedingRecord> record;
        std::optional<FileError> problem;
        try {
            record = book.lookUp(c.id);
        } catch (const FileError& e) {
            problem = e;
        }
        EXPECT_EQ(record ? record->name.toStdString() : "none", c.name ? c.name : "none") << c.id;
        ASSERT_EQ(problem.has_value(), c.problem) << c.id;
        if (c.problem) EXPECT_EQ(problem->line(), badLine) << c.id;
    }
    // An ID of chunk 0 that no record has ends at the first record of chunk 1.
    EXPECT_FALSE(book.lookUp(0).has_value());

    // A breeding file that cannot be read is the problem of every lookup.
    const StudBook none = StudBook::fromBreedingFile(data.paths.breedingFile() + "-gone");
    EXPECT_EQ(none.size(), 0);
    EXPECT_EQ(thrownFileError([&] { none.lookUp(1); }).path(), data.paths.breedingFile() + "-gone");
}
