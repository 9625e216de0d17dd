#include "app/progress/records.h"

#include <cstdio>

namespace progress {

namespace {

constexpr const char* kOperationNames[4] = {"add", "subtract", "multiply", "divide"};

// Days since 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant's algorithm.
void civil_from_days(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2 ? 1 : 0);
}

int64_t floor_div(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

const char* operation_name(Operation op) {
    return kOperationNames[static_cast<int>(op) & 3];
}

bool operation_from_name(const std::string& name, Operation* op) {
    for (int i = 0; i < 4; ++i) {
        if (name == kOperationNames[i]) {
            *op = static_cast<Operation>(i);
            return true;
        }
    }
    return false;
}

std::string iso_time(int64_t time_ms) {
    const int64_t seconds = floor_div(time_ms, 1000);
    const int64_t days = floor_div(seconds, 86400);
    const int64_t in_day = seconds - days * 86400;
    int64_t y = 0;
    unsigned m = 0;
    unsigned d = 0;
    civil_from_days(days, &y, &m, &d);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y),
                  m, d, static_cast<int>(in_day / 3600), static_cast<int>(in_day / 60 % 60),
                  static_cast<int>(in_day % 60));
    return text;
}

std::string iso_day(int64_t time_ms) {
    return iso_time(time_ms).substr(0, 10);
}

}  // namespace progress
