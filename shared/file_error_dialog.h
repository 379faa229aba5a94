#pragma once

class QString;
class QWidget;

// The "File Error" message box of every window: a modal warning over parent with text (the file
// and the problem), closed by OK; returns once it is closed.
void showFileErrorBox(QWidget* parent, const QString& text);
