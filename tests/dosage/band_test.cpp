/*
 * Checks how a dosage band is judged, read from text and written back. Profiles go through
 * exactFigures to the two preset bands, while text specs go through parseBand to a Band that is
 * asked whether it contains given figures, or is turned into a caption and a spec again. The same
 * bounds can also come from four separate text boxes through parseBandEnds. Captions and error
 * messages are compared word for word, so a change of wording in them fails these tests.
 */
#include "dosage/band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BandTest, PresetsAtTheirEdges) {
    struct Case {
        Profile profile;
        bool classic;
        bool dual;
        const char* why;
    };
    // The rows sit on or just beside the limits. For {7, 0, 2, 1, 0} half the middle 2 counts on
    // each side, so DI is (7 + 1) / (1 + 1) = 4 and passes, while CD is (14 - 1) / 10 = 1.3 and
    // fails the dual limit of 1.25. Rounded to two decimals 1.2609 would still be 1.26, but the
    // limits are held against the unrounded figures.
    const Case cases[] = {
        {{2, 1, 2, 0, 0}, true, true, "DI exactly 4, CD 1"},
        {{7, 0, 2, 1, 0}, true, false, "DI exactly 4, CD 1.3"},
        {{3, 0, 0, 1, 0}, true, true, "CD exactly 1.25, DI 3"},
        {{16, 0, 4, 3, 0}, true, false, "CD 1.2609, just above 1.25"},
        {{15, 16, 15, 0, 2}, false, false, "DI 4.0526, just above 4"},
        {{4, 0, 0, 0, 0}, false, false, "no stamina: infinite DI"},
        {{0, 0, 0, 0, 4}, true, true, "DI 0, CD -2"},
        {{0, 0, 0, 0, 0}, false, false, "no points: no figures"},
    };
    for (const Case& c : cases) {
        const ExactFigures f = exactFigures(c.profile);
        EXPECT_EQ(classicBand().contains(f), c.classic) << c.why;
        EXPECT_EQ(dualQualifierBand().contains(f), c.dual) << c.why;
    }
}

TEST(BandTest, OwnRangesIncludeBothEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* spec;
        std::optional<double> di;
        std::optional<double> cd;
        bool inside;
    };
    // The first hyphen after the colon may be a sign or the separator: "-0.5-" runs from -0.5
    // upwards, "-1--0.25" from -1 to -0.25, but "-1" alone is an open lower end with upper end 1.
    // A missing figure fails a bounded range and passes only an open one.
    const Case cases[] = {
        {"DI:1-4", 1.0, 0.0, true},
        {"DI:1-4", 4.0, 0.0, true},
        {"DI:1-4", 0.99, 0.0, false},
        {"DI:1-", inf, 0.0, true},
        {"DI:-4", inf, 0.0, false},
        {"CD:-0.5-", 1.0, -0.5, true},
        {"CD:-0.5-", 1.0, -0.51, false},
        {"CD:-1--0.25", 1.0, -0.25, true},
        {"CD:-1--0.25", 1.0, -0.2, false},
        {"CD:-1--0.25", 1.0, -1.0, true},
        {"CD:0.3-0.3", 1.0, 3.0 / 10.0, true},  // a quotient equal to the bound
        {"DI:2-3,CD:0-1", 2.0, 1.0, true},
        {"CD:0-1, DI:2-3", 3.5, 1.0, false},
        {"DI:-", std::nullopt, std::nullopt, true},  // open everywhere: even no figures
        {"CD:-1", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const BandParse parsed = parseBand(QString::fromLatin1(c.spec));
        ASSERT_TRUE(parsed.error.isEmpty()) << c.spec << ": " << parsed.error.toStdString();
        // ExactFigures takes CD before DI, the reverse of the order in a spec and in Band;
        // swapping them would still compile. The -99 only stands for a missing figure in the
        // failure message.
        EXPECT_EQ(parsed.band.contains(ExactFigures{c.cd, c.di}), c.inside)
            << c.spec << " DI " << c.di.value_or(-99) << " CD " << c.cd.value_or(-99);
    }
}

TEST(BandTest, ParsedAndWrittenBack) {
    struct Case {
        const char* spec;
        const char* caption;
        const char* written;
    };
    // A band is recognised by its bounds, not by how it was typed: "DI:-4" comes back as
    // "classic". Case and the order of the parts are not kept, and DI is written first. Captions
    // show at least two decimals but keep a third, as in 1.255.
    const Case cases[] = {
        {"classic", "Classic: DI 4.00 or less", "classic"},
        {"DUAL", "Dual qualifier: DI 4.00 or less and CD 1.25 or less", "dual"},
        {"DI:-4", "Classic: DI 4.00 or less", "classic"},
        {"CD:-1.25,DI:-4", "Dual qualifier: DI 4.00 or less and CD 1.25 or less", "dual"},
        {"DI:1-4", "DI 1.00 to 4.00", "DI:1-4"},
        {"DI:1.255-", "DI 1.255 or more", "DI:1.255-"},
        {"cd:-0.5-1,di:-3", "DI 3.00 or less, CD -0.50 to 1.00", "DI:-3,CD:-0.5-1"},
        {"DI:-", "Any figures", "DI:-"},
    };
    for (const Case& c : cases) {
        const BandParse parsed = parseBand(QString::fromLatin1(c.spec));
        ASSERT_TRUE(parsed.error.isEmpty()) << c.spec << ": " << parsed.error.toStdString();
        EXPECT_EQ(bandCaption(parsed.band).toStdString(), c.caption) << c.spec;
        EXPECT_EQ(bandSpec(parsed.band).toStdString(), c.written) << c.spec;
        // Writing a band and parsing it again must lose nothing, including when the written form
        // is a preset's name.
        EXPECT_EQ(parseBand(bandSpec(parsed.band)).band, parsed.band) << c.spec;
    }
}

TEST(BandTest, BadFormsNameTheProblem) {
    struct Case {
        const char* spec;
        const char* error;
    };
    // A reversed range is reported with its own two ends, whereas text that is no range at all
    // gets the list of accepted forms. Both quote the whole spec first.
    const Case cases[] = {
        {"DI:4-1", "band \"DI:4-1\": DI: the lower end 4 is above the upper end 1"},
        {"DI:1-4,CD:1.3-1.25",
         "band \"DI:1-4,CD:1.3-1.25\": CD: the lower end 1.3 is above the upper end 1.25"},
        {"CD:-0.25--1", "band \"CD:-0.25--1\": CD: the lower end -0.25 is above the upper end -1"},
        {"DI:1-4,DI:2-3", "band \"DI:1-4,DI:2-3\": DI is given twice"},
        {"DI:4",
         "band \"DI:4\": expected classic, dual or DI:lo-hi,CD:lo-hi (\"DI:4\" is not a "
         "range such as DI:1-4, DI:-4 or CD:0.5-)"},
        {"",
         "band \"\": expected classic, dual or DI:lo-hi,CD:lo-hi (\"\" is not a range such "
         "as DI:1-4, DI:-4 or CD:0.5-)"},
        {"SD:1-2",
         "band \"SD:1-2\": expected classic, dual or DI:lo-hi,CD:lo-hi (\"SD:1-2\" is "
         "not a range such as DI:1-4, DI:-4 or CD:0.5-)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseBand(QString::fromLatin1(c.spec)).error.toStdString(), c.error) << c.spec;
    // A band made in a window is checked the same way.
    EXPECT_EQ(bandError(Band{{2.0, 1.0}, {}}).toStdString(),
              "DI: the lower end 2 is above the upper end 1");
    // Equal ends are a valid range holding a single value.
    EXPECT_TRUE(bandError(Band{{1.0, 1.0}, {}}).isEmpty());
}

}  // namespace

TEST(BandTest, FourBoxesGiveOneBandOrTheFirstProblem) {
    const struct {
        std::array<const char*, 4> ends;
        const char* caption;
        const char* error;
    } cases[] = {
        {{"", "", "", ""}, "Any figures", ""},
        {{"", "4", "", "1.25"}, "Dual qualifier: DI 4.00 or less and CD 1.25 or less", ""},
        {{" 1 ", "4.0", " ", ""}, "DI 1.00 to 4.00", ""},
        {{"-", "4", "", ""}, "Classic: DI 4.00 or less", "DI from: \"-\" is not a number"},
        {{"1", "x", "", "y"}, "DI 1.00 or more", "DI to: \"x\" is not a number"},
        {{"", "", "0.5", "-0.5"},
         "CD 0.50 to -0.50",
         "Band CD: the lower end 0.5 is above the upper end -0.5"},
    };
    // Boxes run DI from, DI to, CD from, CD to; blank ones leave that end open. An unreadable box
    // also counts as open, so "1", "x", "", "y" still gives "DI 1.00 or more" beside the error,
    // which names only the first bad box. A reversed range stays in the band as typed.
    for (const auto& c : cases) {
        std::array<QString, 4> ends;
        for (std::size_t i = 0; i < 4; ++i) ends[i] = QString::fromLatin1(c.ends[i]);
        const BandParse parsed = parseBandEnds(ends);
        EXPECT_EQ(bandCaption(parsed.band).toStdString(), c.caption) << c.ends[0] << c.ends[1];
        EXPECT_EQ(parsed.error.toStdString(), c.error) << c.ends[0] << c.ends[1];
    }
}
