// --band takes classic, dual, DI:lo-hi,CD:lo-hi, and the four ends DI_FROM:DI_TO:CD_FROM:CD_TO.

#include <gtest/gtest.h>

#include "cli/horse_source.h"
#include "cli/mode.h"
#include "dosage/band.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"

namespace {

// The band as parseBand's form writes it, or the usage error's message.
QString readBand(const QString& text) {
    try {
        return bandSpec(bandArgument(text));
    } catch (const UsageError& e) {
        return QStringLiteral("error: ") + e.message;
    }
}

TEST(BandArgument, EveryFormGivesItsBand) {
    const struct {
        const char* text;
        const char* band;  // bandSpec of the band, or "error: " and the message
    } cases[] = {
        {"classic", "classic"},
        {"dual", "dual"},
        {"DI:1-4,CD:-0.5-1", "DI:1-4,CD:-0.5-1"},
        {"0:4:-0.5:1", "DI:0-4,CD:-0.5-1"},
        {"0:4:0:1.25", "DI:0-4,CD:0-1.25"},
        {"-1:4:-1.5:-0.25", "DI:-1-4,CD:-1.5--0.25"},
        {" 0 : 4 : -0.5 : 1 ", "DI:0-4,CD:-0.5-1"},
        // An empty end is open; all four empty is the open band.
        {":4::1.25", "dual"},
        {"1::-0.5:", "DI:1-,CD:-0.5-"},
        {":::", "DI:-"},
        {"0:4:1:-0.5",
         "error: --band: \"0:4:1:-0.5\": CD: the lower end 1 is above the upper "
         "end -0.5"},
        {"0:4:-0.5",
         "error: --band: \"0:4:-0.5\" has 3 numbers; DI_FROM:DI_TO:CD_FROM:CD_TO "
         "takes four, such as 0:4:-0.5:1"},
        {"0:4:-0.5:1:2",
         "error: --band: \"0:4:-0.5:1:2\" has 5 numbers; "
         "DI_FROM:DI_TO:CD_FROM:CD_TO takes four, such as 0:4:-0.5:1"},
        {"0:4:x:1", "error: --band: \"0:4:x:1\": the CD_FROM \"x\" is not a number"},
        {"0:+4:0:1", "error: --band: \"0:+4:0:1\": the DI_TO \"+4\" is not a number"},
        {"0:4:.5:1", "error: --band: \"0:4:.5:1\": the CD_FROM \".5\" is not a number"},
        {"0:4:0:1e3", "error: --band: \"0:4:0:1e3\": the CD_TO \"1e3\" is not a number"},
        {"0:4:0:1\n", "DI:0-4,CD:0-1"},
        {"0:4:0:1\t2", "error: --band: \"0:4:0:1\\t2\": the CD_TO \"1\\t2\" is not a number"},
        {"DI:4-1", "error: --band: band \"DI:4-1\": DI: the lower end 4 is above the upper end 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readBand(QString::fromUtf8(c.text)).toStdString(), c.band) << c.text;
}

// A negative first number is the option's value, not an option; the rows are those of the same
// band in the other form, and a bad one is a usage error naming the option, with nothing written.
TEST(BandArgument, TheRankingModesAndPlanTakeTheFourEnds) {
    CliData data;
    const struct {
        QStringList fourEnds;
        QStringList ranges;
    } cases[] = {
        {{"best-mates", "3", "--csv", "--band", "0:4:-0.5:1"},
         {"best-mates", "3", "--csv", "--band", "DI:0-4,CD:-0.5-1"}},
        {{"best-mates", "3", "--band=-1:1:-2:0"}, {"best-mates", "3", "--band", "DI:-1-1,CD:-2-0"}},
        {{"best-mares", "echo", "--csv", "--band", "-1:4:-0.5:"},
         {"best-mares", "echo", "--csv", "--band", "DI:-1-4,CD:-0.5-"}},
        {{"plan", "--mares", "3,2", "--band", "0:4:-0.5:1"},
         {"plan", "--mares", "3,2", "--band", "DI:0-4,CD:-0.5-1"}},
    };
    for (const auto& c : cases) {
        const std::string what = c.fourEnds.join(u' ').toStdString();
        const CliRun four = runQuorvane(data.args(c.fourEnds));
        const CliRun ranges = runQuorvane(data.args(c.ranges));
        EXPECT_EQ(four.status, ranges.status) << what;
        EXPECT_FALSE(four.out.isEmpty()) << what << ": " << four.err.toStdString();
        EXPECT_EQ(four.out, ranges.out) << what;
        EXPECT_EQ(four.err, ranges.err) << what;
    }
    const CliRun bad = runQuorvane(data.args({"best-mares", "echo", "--band", "0:4:-0.5"}));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err,
              "quorvane: --band: \"0:4:-0.5\" has 3 numbers; DI_FROM:DI_TO:CD_FROM:CD_TO takes "
              "four, such as 0:4:-0.5:1\n");
}

}  // namespace
