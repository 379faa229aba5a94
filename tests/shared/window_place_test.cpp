/*
 * Checks the rectangle that placeBeside picks for a second window, given the main window, the
 * wanted and minimum sizes and the screen. It is pure arithmetic on rectangles, so no window is
 * opened.
 */
#include "shared/window_place.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes a rectangle as "500,0 1270x650", so that a failed comparison can be read at a glance.
std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Right where the screen has room, else below, else left; made smaller where no side holds all
// of it, never smaller than its minimum; never over the main window.
TEST(WindowPlaceTest, BesideTheMainWindowCoveringNoneOfIt) {
    // Where no side holds the window, the room decides: with a 510x490 main window on 1024x768,
    // the right offers 514x650 and below only 1024x278, so the right wins. The minimum outranks
    // the screen: with 24 px left on the right, a width of 300 runs past the edge.
    const struct Case {
        const char* what;
        QRect main;
        QSize wanted, minimum;
        QRect screen;
        QRect expected;
    } cases[] = {
        {"room on the right",
         {0, 0, 500, 480},
         {1270, 650},
         {300, 200},
         {0, 0, 1920, 1080},
         {500, 0, 1270, 650}},
        {"on the right, moved up to stay on the screen",
         {100, 600, 500, 480},
         {800, 600},
         {300, 200},
         {0, 0, 1920, 1080},
         {600, 480, 800, 600}},
        {"no room right: below, moved left to stay on the screen",
         {524, 0, 500, 480},
         {800, 500},
         {300, 200},
         {0, 0, 1024, 1080},
         {224, 480, 800, 500}},
        {"no room right or below: left",
         {524, 0, 500, 768},
         {500, 400},
         {300, 200},
         {0, 0, 1024, 768},
         {24, 0, 500, 400}},
        {"no side holds it: the side where most fits, made smaller",
         {0, 0, 510, 490},
         {1270, 650},
         {300, 200},
         {0, 0, 1024, 768},
         {510, 0, 514, 650}},
        {"never smaller than its minimum",
         {0, 0, 1000, 760},
         {600, 400},
         {300, 200},
         {0, 0, 1024, 768},
         {1000, 0, 300, 400}},
        {"a second screen",
         {2020, 50, 500, 480},
         {600, 500},
         {300, 200},
         {1920, 0, 1280, 1024},
         {2520, 50, 600, 500}},
        {"exactly the room on the right",
         {0, 0, 500, 480},
         {524, 768},
         {300, 200},
         {0, 0, 1024, 768},
         {500, 0, 524, 768}},
    };
    for (const Case& c : cases) {
        const QRect got = placeBeside(c.main, c.wanted, c.minimum, c.screen);
        EXPECT_EQ(text(got), text(c.expected)) << c.what;
        // Touching edges do not intersect: a main window 500 wide at 0 covers columns 0 to 499,
        // and its neighbour starts at 500.
        EXPECT_FALSE(got.intersects(c.main)) << c.what;
    }
}

}  // namespace
