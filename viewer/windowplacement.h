#pragma once

class QSize;
class QWidget;

// Sizes the main window before it is first shown: the wanted size where that fits inside the available area
// of its screen with the window manager's frame around it, else as much of it as fits, never below the
// window's minimum size; a window made smaller is placed, frame and all, in the middle of the area. The frame
// is not known before the window is on screen, so a generous one is allowed for; once the window is first
// exposed and its frame is known, it is fitted once more with that frame (growing back towards the wanted
// size where the allowance took too much) and moved in where its frame crosses the area's edge.
void startInsideScreen(QWidget *window, const QSize &wanted);

// Shows a top-level window of the program inside the available area of the main window's screen (less the
// window frame): a window that does not fit there with its frame is made smaller, down to its minimum size,
// so that its title bar stays on the screen, and it is placed centred over the main window, moved in where
// that would cross the area's edge, and moved aside by a title bar's height where another window of the
// program already sits within a title bar of that place. It is then raised and activated. Without a main
// window given, the program's main window on screen is taken, and without one the window's own screen is
// used, with room allowed for a frame. A window already on screen keeps its place and size and is only raised
// and activated.
void showInsideScreen(QWidget *window, const QWidget *mainWindow);
