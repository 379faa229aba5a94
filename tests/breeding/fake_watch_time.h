#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "breeding/breeding_watcher.h"

// A clock for BreedingWatcher that moves only when the test moves it, or when the watcher sleeps.
struct FakeWatchTime {
    qint64 ms = 0;
    int reads = 0;
    int sleeps = 0;
    int readsSinceSleep = 0;
    // Runs at every sleep of the watcher, after the clock has moved.
    std::function<void()> onSleep;

    BreedingWatcher::Timing timing(int pollMs = BreedingWatcher::kPollMs) {
        BreedingWatcher::Timing t;
        t.pollMs = pollMs;
        t.clockMs = [this] {
            ++reads;
            // A watcher that looks again and again without sleeping sees the time run on, so
            // that a spinning wait ends (and fails on its count of reads) rather than hangs.
            if (++readsSinceSleep > 1000) ms += 1000;
            return ms;
        };
        t.sleepMs = [this](int d) {
            EXPECT_GT(d, 0);
            readsSinceSleep = 0;
            ++sleeps;
            ms += d;
            if (onSleep) onSleep();
        };
        return t;
    }
    // Moves the clock on by a step; true, so that a test's wait for a state can let time pass.
    bool tick(int stepMs = 50) {
        ms += stepMs;
        return true;
    }
};
