#pragma once

class QColor;
class QWidget;

// What the main window's controls and its later changes of colour share.
namespace mainform {

// Sets the Base and Window colours of w in every colour group.
void setBackground(QWidget* w, const QColor& colour);

}  // namespace mainform
