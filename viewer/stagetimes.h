#pragma once

class QGraphicsView;

// The times of the stages from the program's start to its first painted sheet, for the first-paint benchmark.
// Off unless the environment variable QB_STAGE_TIMES is set when the clock starts; the program then prints
// one line per stage on standard output once the first sheet is painted, with the size of the window it was
// painted in, and ends.
namespace stagetimes {

// Starts the clock (at the top of main()); reads the environment variable.
void start();
bool on();
// Ends a lap: the time since the previous lap is added to the named stage (a literal), shown in the order
// the stages first end.
void lap(const char *stage);
// Watches the view: its first paint with a scene ends the "paint" stage; the stages are then printed and
// the program ends at once.
void watch(QGraphicsView *view);

} // namespace stagetimes
