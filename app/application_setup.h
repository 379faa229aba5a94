#pragma once

// The program's name for the system and for its settings: application and organisation
// "Quorvane" (so ~/.config/Quorvane/Quorvane.conf), the desktop entry
// io.github.quorvane.Quorvane, the window icon; the settings kept before under no organisation are
// copied once (moveSettings). Call once, after the QApplication is made.
void setUpApplication();

inline constexpr char kDesktopFileName[] = "io.github.quorvane.Quorvane";
