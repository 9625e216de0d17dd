// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP): caught, so that the
// program ends as closing its window does (speaker silent, destructors run, status 0) from
// whatever loop it is in. A second such signal, should the first not have ended the program,
// ends it at once the way the signal does by default.
//
// And the one signal that would end a program without a word: SIGXFSZ, sent for a write past
// the file-size limit (ulimit -f). Ignored, so that the write fails (EFBIG) and the program
// says so as it does for any failed write.
#pragma once

namespace host_kit {

// Catches the three from now on; calling it again changes nothing.
void catch_stop_signals();
// The signal that asked the program to end, 0 while none has.
int stop_signal();
// Becomes readable once a stop signal has come (-1 before catch_stop_signals), so that a
// wait for input can include it.
int stop_signal_fd();

// Ignores SIGXFSZ from now on.
void ignore_file_size_signal();

}  // namespace host_kit
