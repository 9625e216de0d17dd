// The fixture of every test that runs the program: a fresh machine, the picture folder as
// the current directory, the settings as at load, and a clock that gives randomize() a
// known seed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <string>

#include "app/sumbuddy.h"
#include "hosts/headless/headless.h"
#include "pc/dos.h"

class ProgramTest : public ::testing::Test {
  protected:
    static inline uint16_t seed = 1;

    void SetUp() override {
        headless::reset();
        reset_toolkit_state();  // as a new process finds the toolkit
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_dir = here;
        ASSERT_EQ(chdir(SUMBUDDY_DATA_DIR), 0) << SUMBUDDY_DATA_DIR;
        table = -1;  // as in the program's static data; main leaves it alone
        seed = 1;
        randomize_clock = [](std::time_t* t) -> std::time_t {
            if (t) *t = seed;
            return seed;
        };
    }

    void TearDown() override {
        randomize_clock = std::time;
        ASSERT_EQ(chdir(previous_dir.c_str()), 0);
    }

    // Runs the program to its end; it must end by itself, with nothing printed, back on the
    // text screen (BIOS video mode 3).
    void run_program() {
        testing::internal::CaptureStdout();
        EXPECT_EQ(sumbuddy_main(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(headless::console_output(), "");
        EXPECT_TRUE(headless::script_done());
        EXPECT_EQ(peekb(0x40, 0x49), 3) << "the program left graphics mode on";
    }

    std::string previous_dir;
};
