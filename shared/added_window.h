#pragma once

#include <QString>

class QWidget;

// Makes window one of the windows added beside the main window: Esc and the system's Close keys
// (Ctrl+W, Ctrl+F4) close it, unless a popup or an editor inside it takes the key first; its size
// and place are kept in the user's settings under its objectName whenever it is hidden or closed
// and when the program ends, and are restored now, on a screen that shows it. Call it at the end
// of the constructor, after the window has its default size and its objectName. Returns whether a
// kept size and place was restored.
bool makeAddedWindow(QWidget* window);

// Shows window for the user's own key or click: raised, and it takes the keyboard (also when it
// was last shown without activation, as a window that opens by itself is).
void showForUser(QWidget* window);

// Whether window's size and place are the user's: restored from the settings by makeAddedWindow,
// or the ones it had when it was last hidden.
bool hasRememberedPlace(const QWidget* window);

// The settings key of the size and place of the window named objectName.
QString windowGeometryKey(const QString& objectName);
