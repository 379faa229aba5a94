#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Waits for a state, running events, however long the machine takes; fails the test when the
// state has not come after a minute. (Qt's QTRY_ macros cannot fail a GoogleTest test.)
#define WAIT_UNTIL(state) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(state); }, 60000)) << "waited for: " #state
