// A child's record in the window's build: the SQLite file, the window's title, --report.
#include "app/progress/keeping.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/progress/report.h"
#include "app/progress/session.h"
#include "app/progress/sqlite_store.h"
#include "app/progress/texts.h"
#include "host.h"

namespace progress {

namespace {

void say(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", host::program().name, line.c_str());
}

std::string format(const char* pattern, const std::string& a, const std::string& b = "") {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
    return text;
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool write_file(const std::string& path, const std::string& text, std::string* why) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int saved = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        *why = std::strerror(written ? errno : saved);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

const char* window_title(const command_line::Options& options) {
    static std::string title;
    if (options.child.empty()) return nullptr;
    title = format(texts::tr(texts::kWindowTitle), options.child);
    return title.c_str();
}

}  // namespace

void keep_records(const command_line::Options& options) {
    if (options.child.empty()) return;
    host::set_window_title(window_title(options));
    const bool named = !options.records.empty();
    const std::string path = named ? options.records.front() : default_records_path();
    SessionSetup setup;
    setup.child = options.child;
    setup.practice = options.practice;
    setup.practice_seed = std::random_device{}();
    setup.utc_now_ms = [] { return host::installed().utc_now_ms(); };
    if (path.empty()) {
        say(format(texts::tr(texts::kNotKept), texts::tr(texts::kNoHome)));
    } else {
        OpenRequest request;
        request.path = path;
        request.named = named;
        request.utc_now_ms = setup.utc_now_ms;
        request.say = say;
        setup.store = SqliteStore::open(request);
    }
    begin_session(std::move(setup));
    std::atexit(end_session);
}

int write_report(const command_line::Options& options) {
    std::vector<std::string> paths = options.records;
    const bool named = !paths.empty();
    if (!named) paths.push_back(default_records_path());
    std::vector<Card> cards;
    for (const std::string& path : paths) {
        if (!exists(path)) {
            // No record at the default place yet is an empty record.
            if (!named) continue;
            say(format(texts::tr(texts::kReportNoRecord), path));
            return 1;
        }
        std::string error;
        if (!read_cards(path, options.child, &cards, &error)) {
            say(error);
            return 1;
        }
    }
    ReportRequest request;
    request.child = options.child;
    const std::string text = options.csv ? cards_csv(cards, request) : report_page(cards, request);
    std::string out = options.out;
    if (out.empty()) {
        out = options.csv ? "sumbuddy-report.csv" : "sumbuddy-report.html";
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) != nullptr) out = std::string(here) + "/" + out;
    }
    std::string why;
    if (!write_file(out, text, &why)) {
        say(format(texts::tr(texts::kReportCannotWrite), out, why));
        return 1;
    }
    std::printf(texts::kReportWritten, out.c_str());
    return 0;
}

}  // namespace progress
