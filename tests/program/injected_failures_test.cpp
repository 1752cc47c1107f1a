// SPDX-License-Identifier: MIT
// The built program when the system refuses or interrupts its calls, made to by strace's injection: a
// refused or short seed is reported, a missing getrandom falls back to /dev/urandom, whose short read is
// reported too, and every interrupted call is made again.

#include "build_kind.h"
#include "traced.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace transcript;

// The number, counted from 1 as strace's when= counts, of the first call that begins with start among
// the calls of its name, from the call at from on; 0 if there is none. from is left at that call.
[[nodiscard]] int number_of_first(const std::vector<std::string>& calls, const std::string& start,
                                  std::size_t& from)
{
    const std::string name = start.substr(0, start.find('(') + 1);
    int number = 0;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        number += calls[k].starts_with(name) ? 1 : 0;
        if (k >= from && calls[k].starts_with(start)) {
            from = k;
            return number;
        }
    }
    return 0;
}

[[nodiscard]] std::size_t count_starting(const std::vector<std::string>& calls, const std::string& start)
{
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(start); }));
}

TEST(InjectedFailures, AreReportedOrMadeGoodAgain)
{
    if (build_kind::emulated)
        GTEST_SKIP() << "strace would make qemu-user's own calls fail, which seed and load the emulator";
    const std::string screen = startup_screen + menu_prompt;
    const std::string seed_refused = reported(no_seed);
    const std::string ended = report_line(input_ended);
    const std::string urandom = "openat(AT_FDCWD, \"/dev/urandom\"";
    struct Case {
        std::string name;
        std::string input;
        std::vector<std::string> options;  // for every run
        // Each the first call that begins so, after the one before it, interrupted once; and one more
        // such call that gives back its first four bytes alone, if any.
        std::vector<std::string> interrupted;
        int status;
        std::string output_ends_with;
        std::string errors;
        std::string call_made;  // the start of a call that the run must make, if any
        std::string cut_short = {};
    };
    const Case cases[] = {
        {"seed refused",
         "1\n\n",
         {"-e", "inject=getrandom:error=EPERM"},
         {},
         1,
         rules + start_prompt,
         seed_refused + "Operation not permitted\n",
         ""},
        {"seed short",
         "1\n\n",
         {"-e", "inject=getrandom:retval=4"},
         {},
         1,
         rules + start_prompt,
         seed_refused + "Input/output error\n",
         ""},
        {"no getrandom",
         "1\n\n0\n1\n\n",
         {"-e", "inject=getrandom:error=ENOSYS"},
         {urandom, "read(3,"},
         1,
         rules + start_prompt,
         ended,
         urandom},
        {"no getrandom, /dev/urandom short",
         "1\n\n",
         {"-e", "inject=getrandom:error=ENOSYS"},
         {urandom},
         1,
         rules + start_prompt,
         seed_refused + "Input/output error\n",
         urandom,
         "read(3,"},
        {"reads interrupted", "2\n", {}, {"read(0,"}, 0, screen, "", ""},
        {"writes interrupted", "2\n", {}, {"write(1,"}, 0, screen, "", ""},
        {"report interrupted", "x\n", {}, {"write(2,"}, 1, screen, report_line(not_a_number + "«x»"), ""},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.name);
        Outcome outcome;
        const std::vector<std::string> untouched = traced_calls(run.input, run.options, outcome);
        std::vector<std::string> options = run.options;
        std::size_t from = 0;
        const auto tamper = [&](const std::string& start, const std::string& how) {
            const int number = number_of_first(untouched, start, from);
            ASSERT_GT(number, 0) << "no call " << start;
            const std::string name = start.substr(0, start.find('('));
            options.insert(options.end(),
                           {"-e", "inject=" + name + ":" + how + ":when=" + std::to_string(number)});
        };
        for (const std::string& start : run.interrupted)
            tamper(start, "error=EINTR");
        if (!run.cut_short.empty())
            tamper(run.cut_short, "retval=4");
        const std::vector<std::string> calls = traced_calls(run.input, options, outcome);
        EXPECT_EQ(outcome.status, run.status);
        EXPECT_TRUE(outcome.output.ends_with(run.output_ends_with)) << outcome.output;
        EXPECT_EQ(outcome.errors, run.errors);
        for (const std::string& start : run.interrupted) {
            EXPECT_EQ(count_starting(calls, start), count_starting(untouched, start) + 1) << start;
        }
        if (!run.call_made.empty()) {
            EXPECT_GT(count_starting(calls, run.call_made), 0u) << run.call_made;
        }
    }
}

// With its streams non-blocking and a reader that lets the pipe fill, the program waits in poll for room,
// and for input; every other poll is interrupted, and each is made again, so that the whole game comes.
TEST(InjectedFailures, PollsAgainWhenAPollIsInterrupted)
{
    if (build_kind::emulated)
        GTEST_SKIP() << "strace would make qemu-user's own calls fail, which seed and load the emulator";
    constexpr std::size_t shuffles = 20000;
    const std::string input = "1\n\n" + std::to_string(shuffles) + "\n1\n\n";
    Launch launch;
    launch.non_blocking = true;
    const std::chrono::milliseconds reader_away{300};
    Outcome outcome;
    const std::vector<std::string> untouched = traced_calls(input, {}, outcome, launch, reader_away);
    ASSERT_GT(count_starting(untouched, "poll([{fd=1, events=POLLOUT}]") +
                  count_starting(untouched, "ppoll([{fd=1, events=POLLOUT}]"),
              0u)
        << "the program never waited for room";
    const std::vector<std::string> calls =
        traced_calls(input, {"-e", "inject=?poll,ppoll:error=EINTR:when=1+2"}, outcome, launch, reader_away);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(orders_in(outcome.output).size(), shuffles);
    EXPECT_TRUE(outcome.output.ends_with(rules + start_prompt));
    EXPECT_EQ(outcome.errors, report_line(input_ended));
    EXPECT_GT(std::ranges::count_if(calls, [](const std::string& call) { return call.ends_with("(INJECTED)"); }),
              0);
}

}  // namespace
