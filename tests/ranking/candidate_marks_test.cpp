#include "ranking/candidate_marks.h"

#include <gtest/gtest.h>

namespace {

// The IDs a ranking asks the name of are those whose notes leave the mare out, whether or not
// she still has the name the note was made under; the marks then decide by the name.
TEST(CandidateMarksTest, TheIdsThatMayBeLeftOutAreThoseMarkedSo) {
    const struct {
        const char* notes;
        std::vector<qint32> ids;
    } cases[] = {
        {R"({})", {}},
        {R"({"horses": {"5": {"note": "a"}}})", {}},
        {R"({"horses": {"7": {"leftOut": true, "name": "DORA"}, "3": {"leftOut": true},
                        "5": {"note": "kept", "leftOut": false}}})",
         {3, 7}},
        {R"({"stallions": {"STAR": {"leftOut": true}}})", {}},
    };
    for (const auto& c : cases) {
        const BreederNotes notes = BreederNotes::parse(c.notes, QStringLiteral("Quorvane.notes"));
        const CandidateMarks marks = candidateMarks([&]() -> const BreederNotes& { return notes; });
        ASSERT_TRUE(marks.leftOutIds) << c.notes;
        EXPECT_EQ(marks.leftOutIds(), c.ids) << c.notes;
        for (const qint32 id : {1, 3, 5, 7})
            if (std::find(c.ids.begin(), c.ids.end(), id) == c.ids.end())
                EXPECT_FALSE(marks.leftOut(id, QStringLiteral("DORA"))) << c.notes << " " << id;
    }
}

}  // namespace
