// SPDX-License-Identifier: MIT
// The built program's write calls, counted by strace: big output goes out in few of them.

#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace transcript;

struct Calls {
    std::size_t writes = 0;  // to standard output
    std::size_t reads = 0;   // of standard input
};

// Runs the program on the input under strace and counts its calls.
[[nodiscard]] Calls calls_for(const std::string& input, Outcome& outcome)
{
    std::string trace = (std::filesystem::temp_directory_path() / "shell_game_trace.XXXXXX").string();
    const int trace_file = mkstemp(trace.data());
    if (trace_file < 0)
        throw std::runtime_error("mkstemp failed");
    close(trace_file);
    Launch launch;
    launch.wrapper = {STRACE_PATH, "-qq", "-e", "trace=read,write", "-o", trace};
    // LeakSanitizer cannot run under ptrace; the other tests look for leaks in a sanitized build.
    const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
    launch.environment = {std::string("ASAN_OPTIONS=") + (sanitizer_options ? sanitizer_options : "") +
                          ":detect_leaks=0"};
    outcome = play(input, launch);
    Calls calls;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        calls.writes += line.starts_with("write(1,") ? 1 : 0;
        calls.reads += line.starts_with("read(0,") ? 1 : 0;
    }
    std::filesystem::remove(trace);
    return calls;
}

// The buffer of 64 KiB is written when the next text does not fit in it, so each write but those before
// a read carries 64 KiB less at most one text, and none of the program's texts is near 256 bytes long.
// Every read may first write what it has to show.
TEST(WriteCalls, AreOnePer64KiBAndOnePerRead)
{
    std::string games = "1\n";
    for (int k = 0; k < 10'000; ++k)
        games += "\n1\n1\n\n";
    for (const std::string& input : {std::string("1\n\n1000000\n1\n\n"), games}) {
        SCOPED_TRACE(input.size());
        Outcome outcome;
        const Calls calls = calls_for(input, outcome);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errors, report_line(input_ended));
        EXPECT_TRUE(outcome.output.ends_with(rules + start_prompt));
        constexpr std::size_t least_full = (64u << 10) - 256;
        EXPECT_GT(calls.reads, 0u);
        EXPECT_LE(calls.writes, (outcome.output.size() + least_full - 1) / least_full + calls.reads)
            << outcome.output.size() << " bytes, " << calls.reads << " reads";
    }
}

}  // namespace
