// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP): caught, so that the
// program ends as closing its window does (speaker silent, destructors run, status 0) from
// whatever loop it is in. A second such signal, should the first not have ended the program,
// ends it at once the way the signal does by default.
#pragma once

namespace host_kit {

// Catches the three from now on; calling it again changes nothing.
void catch_stop_signals();
// The signal that asked the program to end, 0 while none has.
int stop_signal();
// Becomes readable once a stop signal has come (-1 before catch_stop_signals), so that a
// wait for input can include it.
int stop_signal_fd();

}  // namespace host_kit
