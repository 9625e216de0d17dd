// Small helpers shared by the fuzz entry points: taking numbers off the input one after
// another, and a private scratch folder for targets whose reader takes a file name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fuzz {

// Reads the input front to back; past its end every number is 0.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    size_t left() const { return size_ - at_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int16_t int16() {
        const uint8_t low = byte();
        return static_cast<int16_t>(low | (byte() << 8));
    }
    uint16_t uint16() { return static_cast<uint16_t>(int16()); }
    // A number from 0 to n - 1 (n >= 1).
    int below(int n) { return byte() % n; }
    const uint8_t* rest() const { return data_ + at_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A folder of this process's own, made the current folder on first use and removed at exit;
// in memory where the system has a place for that (a file is written for every input).
inline void enter_scratch_folder() {
    static const bool entered = [] {
        static char folder[64];
        std::strcpy(folder, "/dev/shm/sumbuddy-fuzz-XXXXXX");
        if (mkdtemp(folder) == nullptr) {
            std::strcpy(folder, "/tmp/sumbuddy-fuzz-XXXXXX");
            if (mkdtemp(folder) == nullptr) std::abort();
        }
        if (chdir(folder) != 0) std::abort();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        });
        return true;
    }();
    (void)entered;
}

// Writes the bytes as a file of the current folder.
inline void write_file(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace fuzz
