/*
 * Checks how names repeated among seven ancestors are found and written, and whether a repeat is
 * closer than 3x3. One table drives both: the duplicates found for a row are turned into text and
 * then tested for closeness. Country suffixes are cut before names are compared.
 */
#include <gtest/gtest.h>

#include "dosage/duplicates.h"

namespace {

struct Case {
    const char* what;
    AncestorNames names;  // sire, sire's sire, dam-sire, sss, sds, dss, dds
    const char* text;
    bool closerThan3x3;
};

TEST(DuplicatesTest, NotationTable) {
    // The numbers are generations, with the sire's side first. In the last row C is the sire's
    // sire's sire and the dam-sire, hence 3x2 C. A number below 3 makes a repeat closer than 3x3,
    // so 3x3 D alone does not count.
    const Case cases[] = {
        {"none", {"A", "B", "C", "D", "E", "F", "G"}, "", false},
        {"empty names are no duplicate", {"A", "", "C", "", "E", "", ""}, "", false},
        {"both sides", {"A", "B", "C", "D", "E", "B", "G"}, "2x3 B", true},
        {"same side", {"A", "B", "C", "D", "B", "F", "G"}, "2x3 B", true},
        {"third generation both sides", {"A", "B", "C", "D", "E", "F", "D"}, "3x3 D", false},
        {"sire is the dam-sire", {"A", "B", "A", "D", "E", "F", "G"}, "1x2 A", true},
        {"three times", {"A", "B", "C", "B", "E", "B", "G"}, "2x3x3 B", true},
        {"country suffix cut", {"A", "ZARIDOR (IRE)", "C", "D", "E", "ZARIDOR", "G"},
         "2x3 ZARIDOR", true},
        {"suffix on the dam's side", {"A", "B", "KELVANE", "D", "E", "F", "KELVANE (FR)"},
         "2x3 KELVANE", true},
        {"closest first", {"A", "B", "C", "D", "D", "B", "A"}, "1x3 A; 2x3 B; 3x3 D", true},
        {"ties keep the sire's side order", {"A", "B", "C", "C", "B", "F", "G"},
         "2x3 B; 3x2 C", true},
    };
    for (const Case& c : cases) {
        const std::vector<Duplicate> found = duplicatedAncestors(c.names);
        EXPECT_EQ(duplicatesText(found).toStdString(), c.text) << c.what;
        EXPECT_EQ(hasDuplicateCloserThan3x3(found), c.closerThan3x3) << c.what;
    }
}

}  // namespace
