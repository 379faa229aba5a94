#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class QWidget;

// What the entry window needs of the main window; the main window implements it, so the mating
// code never depends on the application's window class.
class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;

    // Chart boxes Text2 to Text9, by number.
    virtual QString chartText(int box) const = 0;
    virtual void setChartText(int box, const QString& text) = 0;
    virtual void setAgeSexText(const QString& text) = 0;
    virtual void setText2Colour(const QColor& colour) = 0;
    virtual void setAgeSexColour(const QColor& colour) = 0;
    // Sets searchID's text; its change filter runs.
    virtual void setSearchIDText(const QString& text) = 0;
    virtual void setPT(int index, const QString& text) = 0;
    // Hourglass on the main window while busy.
    virtual void setBusy(bool busy) = 0;
    // The outer top-left corner of the main window on the screen, in pixels.
    virtual QPoint outerTopLeft() const = 0;
    virtual void showdosage() = 0;
    virtual QWidget* widget() = 0;
};
