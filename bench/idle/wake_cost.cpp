// What one wake-up costs this machine by itself: a thread that does nothing but sleep for a
// fixed time, again and again, and the CPU time that took (the kernel's run time of the
// thread, as /proc/PID/schedstat counts it for the benchmarks' programs), a wake.
//
//   wake_cost [INTERVAL_US [WAKES]]     (default: 16000 us, 250 wakes)
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    const long interval_us = argc > 1 ? std::atol(argv[1]) : 16000;
    const int wakes = argc > 2 ? std::atoi(argv[2]) : 250;
    if (interval_us <= 0 || wakes <= 0) {
        std::fprintf(stderr, "usage: wake_cost [INTERVAL_US [WAKES]]\n");
        return 2;
    }
    auto run_ns = [] {
        unsigned long long ns = 0;
        if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
            if (std::fscanf(f, "%llu", &ns) != 1) ns = 0;
            std::fclose(f);
        }
        return ns;
    };
    const timespec t{interval_us / 1000000, interval_us % 1000000 * 1000};
    const unsigned long long before = run_ns();
    for (int i = 0; i < wakes; ++i) ppoll(nullptr, 0, &t, nullptr);
    const unsigned long long after = run_ns();
    std::printf("%.1f\n", static_cast<double>(after - before) / 1e3 / wakes);
    return 0;
}
