#include "hosts/common/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace host_kit {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_signal{0};
int g_pipe[2] = {-1, -1};

// Only what is safe in a signal handler: atomics, write, signal, raise.
void on_stop_signal(int signo) {
    const int saved_errno = errno;
    int expected = 0;
    if (!g_signal.compare_exchange_strong(expected, signo)) {
        // Asked before and still running: the signal's own default now.
        signal(signo, SIG_DFL);
        raise(signo);
    }
    const char byte = 1;
    if (g_pipe[1] >= 0) {
        [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

void catch_stop_signals() {
    static const bool caught = [] {
        if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
        struct sigaction action {};
        action.sa_handler = on_stop_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signo : kSignals) {
            // A signal ignored when the program started (nohup) stays ignored.
            struct sigaction before {};
            if (sigaction(signo, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
            sigaction(signo, &action, nullptr);
        }
        return true;
    }();
    (void)caught;
}

int stop_signal() {
    return g_signal.load();
}

int stop_signal_fd() {
    return g_pipe[0];
}

void ignore_file_size_signal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace host_kit
