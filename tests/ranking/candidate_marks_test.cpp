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
        const CandidateMarks marks = candidateMarks(std::make_shared<const BreederNotes>(
            BreederNotes::parse(c.notes, QStringLiteral("Quorvane.notes"))));
        ASSERT_TRUE(marks.leftOutIds) << c.notes;
        EXPECT_EQ(marks.leftOutIds(), c.ids) << c.notes;
        for (const qint32 id : {1, 3, 5, 7})
            if (std::find(c.ids.begin(), c.ids.end(), id) == c.ids.end())
                EXPECT_FALSE(marks.leftOut(id, QStringLiteral("DORA"))) << c.notes << " " << id;
    }
}

// The marks follow the notes object they were made over: a change made in it, or the file opened
// into the same object, shows at the next call, also after every other holder let it go.
TEST(CandidateMarksTest, TheMarksShowTheNotesAsTheyAreAtEachCall) {
    auto notes = std::make_shared<BreederNotes>(
        BreederNotes::parse(R"({"horses": {"5": {"note": "first", "name": "DORA"}}})",
                            QStringLiteral("Quorvane.notes")));
    const CandidateMarks marks = candidateMarks(notes);
    const QString dora = QStringLiteral("DORA");
    EXPECT_EQ(marks.note(5, dora), QStringLiteral("first"));
    EXPECT_FALSE(marks.leftOut(5, dora));
    EXPECT_EQ(marks.leftOutIds(), std::vector<qint32>());

    *notes = BreederNotes::parse(
        R"({"horses": {"5": {"note": "second", "name": "DORA", "leftOut": true}},
            "stallions": {"STAR": {"note": "book full", "leftOut": true}}})",
        QStringLiteral("Quorvane.notes"));
    notes.reset();
    EXPECT_EQ(marks.note(5, dora), QStringLiteral("second"));
    EXPECT_TRUE(marks.leftOut(5, dora));
    EXPECT_FALSE(marks.leftOut(5, QStringLiteral("OTHER")));
    EXPECT_EQ(marks.leftOutIds(), std::vector<qint32>({5}));
    EXPECT_EQ(marks.note(0, QStringLiteral("STAR")), QStringLiteral("book full"));
    EXPECT_TRUE(marks.leftOut(0, QStringLiteral("STAR")));
    EXPECT_FALSE(marks.leftOut(0, QStringLiteral("MOON")));
}

// Marks made over no notes mark nothing: a ranking then asks no one.
TEST(CandidateMarksTest, NoNotesGiveNoMarks) {
    const CandidateMarks marks = candidateMarks(nullptr);
    EXPECT_FALSE(marks.note);
    EXPECT_FALSE(marks.leftOut);
    EXPECT_FALSE(marks.leftOutIds);
    EXPECT_FALSE(marks.noteIds);
}

// The IDs that may have a note are those of every horse the notes hold; any other ID's note is
// empty, so a table of many rows asks only these.
TEST(CandidateMarksTest, TheIdsThatMayHaveANoteAreThoseTheNotesHold) {
    const struct {
        const char* notes;
        std::vector<qint32> ids;
    } cases[] = {
        {R"({})", {}},
        {R"({"horses": {"5": {"note": "a"}}})", {5}},
        {R"({"horses": {"7": {"leftOut": true, "name": "DORA"}, "3": {"note": "x"},
                        "12": {"note": "kept", "name": "OLD"}}})",
         {3, 7, 12}},
        {R"({"stallions": {"STAR": {"note": "full"}}})", {}},
    };
    for (const auto& c : cases) {
        const CandidateMarks marks = candidateMarks(std::make_shared<const BreederNotes>(
            BreederNotes::parse(c.notes, QStringLiteral("Quorvane.notes"))));
        ASSERT_TRUE(marks.noteIds) << c.notes;
        EXPECT_EQ(marks.noteIds(), c.ids) << c.notes;
        for (const qint32 id : {1, 3, 5, 7, 12})
            if (std::find(c.ids.begin(), c.ids.end(), id) == c.ids.end()) {
                EXPECT_EQ(marks.note(id, QStringLiteral("DORA")), QString())
                    << c.notes << " " << id;
                EXPECT_EQ(marks.note(id, QStringLiteral("OLD")), QString()) << c.notes << " " << id;
            }
    }
}

}  // namespace
