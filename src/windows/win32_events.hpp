#pragma once
// What reaches the program from outside the console's input: Ctrl+Break (and Ctrl-C
// when standard input is no console) as an interrupt that wakes the wait; the window
// closed, the user logging off, a crash or abort(), which end the program without
// unwinding and run the way back first. Windows only.
#include <functional>

namespace zolm {

// An event object that a control event sets; the wait watches it.
void* control_event();
// Whether an interrupt came since the last call.
bool take_control_interrupt();
// From now on, the ends without unwinding run `give_back` first, once (an empty
// function stops that). The control events are heard from the first call on.
void run_on_abrupt_end(std::function<void()> give_back);

}  // namespace zolm
