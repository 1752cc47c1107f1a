// SPDX-License-Identifier: MIT
#pragma once

// The built program run under strace, which records its calls and can make them fail.

#include "player.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Plays the input under strace with its options added, such as -e inject=...; gives the calls to read,
// write, openat, getrandom and poll, one line each as strace writes them. The program starts as base
// says, and its output is first read once reader_away has passed after the input, when it is not 0.
[[nodiscard]] inline std::vector<std::string> traced_calls(const std::string& input,
                                                           const std::vector<std::string>& options,
                                                           Outcome& outcome, Launch launch = {},
                                                           std::chrono::milliseconds reader_away = {})
{
    std::string trace = (std::filesystem::temp_directory_path() / "shell_game_trace.XXXXXX").string();
    const int trace_file = mkstemp(trace.data());
    if (trace_file < 0)
        throw std::runtime_error("mkstemp failed");
    close(trace_file);
    // Where the system has poll; ppoll everywhere.
    launch.wrapper = {STRACE_PATH, "-qq", "-e", "trace=read,write,openat,getrandom,?poll,ppoll", "-o", trace};
    launch.wrapper.insert(launch.wrapper.end(), options.begin(), options.end());
    // LeakSanitizer cannot run under ptrace; the other tests look for leaks in a sanitized build. The
    // calls are the program's own: a library that the runner preloads (libfaketime, say) would make calls
    // before main and take the descriptors that the program's calls are known by.
    const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
    launch.environment = {std::string("ASAN_OPTIONS=") + (sanitizer_options ? sanitizer_options : "") +
                              ":detect_leaks=0",
                          "LD_PRELOAD="};
    Player player(launch);
    player.type(input);
    std::this_thread::sleep_for(reader_away);
    player.end_input();
    outcome.status = player.finish();
    outcome.output = player.output();
    outcome.errors = player.errors();
    std::vector<std::string> calls;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    std::filesystem::remove(trace);
    return calls;
}
