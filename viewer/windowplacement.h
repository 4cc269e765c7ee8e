#pragma once

class QWidget;

// Shows a top-level window of the program inside the available area of the main window's screen (less the
// window frame): a window that does not fit there with its frame is made smaller, down to its minimum size,
// so that its title bar stays on the screen, and it is placed centred over the main window, moved in where
// that would cross the area's edge, and moved aside by a title bar's height where another window of the
// program already sits within a title bar of that place. It is then raised and activated. Without a main
// window given, the program's main window on screen is taken, and without one the window's own screen is
// used, with room allowed for a frame. A window already on screen keeps its place and size and is only raised
// and activated.
void showInsideScreen(QWidget *window, const QWidget *mainWindow);
