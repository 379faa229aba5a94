/*
 * Builds a small window of fixed size from child widgets placed by hand, without a layout, and
 * closes it on a key press or on a mouse press on its inner frame. The progress bar starts hidden
 * at 0 of 100 and is reached through progressBar().
 */
#include "breeding/splash_window.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include "shared/app_icon.h"
#include "shared/ui_metrics.h"

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(px(5310), px(1485));

    // Without a title bar the window draws its own fixed border.
    auto* border = new QFrame(this);
    // rect() already has the final size because setFixedSize() ran above; made before m_frame, the
    // border lies beneath it.
    border->setGeometry(rect());
    border->setFrameShape(QFrame::Panel);
    border->setFrameShadow(QFrame::Raised);
    border->setLineWidth(2);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(twipsRect(80, 0, 5150, 1395));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_frame->setCursor(Qt::WaitCursor);
    // Passes the frame's events through eventFilter() before the frame handles them.
    m_frame->installEventFilter(this);

    m_logo = new QLabel(m_frame);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setGeometry(twipsRect(240, 360, 615, 630));
    m_logo->setPixmap(QPixmap::fromImage(appIcon()));
    m_logo->setScaledContents(true);

    m_label = new QLabel(QStringLiteral("Subdividing new breeding file - please wait..."), m_frame);
    m_label->setObjectName(QStringLiteral("lblCompanyProduct"));
    m_label->setFont(uiFont(QStringLiteral("Arial"), 9.75));
    m_label->move(px(1080), px(480));
    // Must follow setFont(), as the size is worked out from the text in the current font.
    m_label->adjustSize();

    // A child of the window, not of m_frame, so its position counts from the window's corner; made
    // after the frame, it is drawn over it.
    m_progBar = new QProgressBar(this);
    m_progBar->setObjectName(QStringLiteral("ProgBar"));
    m_progBar->setGeometry(twipsRect(1200, 840, 3495, 255));
    m_progBar->setRange(0, 100);
    m_progBar->setValue(0);
    m_progBar->setTextVisible(false);
    m_progBar->setVisible(false);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    close();
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
