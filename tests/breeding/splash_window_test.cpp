/*
 * Checks the splash window shown while a breeding file is subdivided: first its fixed layout, then
 * the ways to close it. Expected sizes go through px and twipsRect, as plain pixel numbers would
 * tie the test to one scale. Closing must leave the object and its progress bar usable.
 */
#include "breeding/splash_window.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "shared/ui_metrics.h"
#include "tests/test_support.h"

namespace {

TEST(SplashWindow, LayoutAndTexts) {
    SplashWindow splash;
    EXPECT_EQ(splash.objectName().toStdString(), "frmSplash");
    EXPECT_EQ(splash.size(), QSize(px(5310), px(1485)));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.frame()->objectName().toStdString(), "Frame1");
    EXPECT_EQ(splash.frame()->geometry(), twipsRect(80, 0, 5150, 1395));
    EXPECT_EQ(splash.frame()->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(splash.label()->text().toStdString(),
              "Subdividing new breeding file - please wait...");
    // The label is sized to its text, which shows whole inside the frame.
    EXPECT_LE(splash.label()->geometry().right(), splash.frame()->width());
    // Measured in the label's own font, so the check holds whichever font the platform supplies.
    EXPECT_GE(splash.label()->width(),
              QFontMetrics(splash.label()->font()).horizontalAdvance(splash.label()->text()));
    auto* logo = splash.findChild<QLabel*>(QStringLiteral("imgLogo"));
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(logo->geometry(), twipsRect(240, 360, 615, 630));
    EXPECT_EQ(splash.progressBar()->objectName().toStdString(), "ProgBar");
    EXPECT_EQ(splash.progressBar()->minimum(), 0);
    EXPECT_EQ(splash.progressBar()->maximum(), 100);
    EXPECT_EQ(splash.progressBar()->geometry(), twipsRect(1200, 840, 3495, 255));
}

TEST(SplashWindow, AnyKeyOrAClickOnTheFrameClosesIt) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Each way needs a fresh window, because the one before has been closed.
        SplashWindow splash;
        splash.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash, kStateTimeoutMs));
        if (way == 0) QTest::keyClick(&splash, Qt::Key_A);
        if (way == 1) QTest::keyClick(&splash, Qt::Key_Shift);
        // The click goes to the frame, a child widget, and must still close the window around it.
        if (way == 2) QTest::mouseClick(splash.frame(), Qt::LeftButton);
        // Nothing waits for events here, so the window must close while the key or click is being
        // handled.
        EXPECT_FALSE(splash.isVisible());
        // Progress still goes to the closed window without harm.
        splash.progressBar()->setValue(55);
        EXPECT_EQ(splash.progressBar()->value(), 55);
    }
}

}  // namespace
