#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

// The caption-less progress window shown while the breeding file is cut. A key or a click on
// its frame closes it; the cut goes on regardless.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return m_progBar; }
    QFrame* frame() const { return m_frame; }
    QLabel* label() const { return m_label; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_frame = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_progBar = nullptr;
};
