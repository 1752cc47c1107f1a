// SPDX-License-Identifier: MIT
// The built program on standard streams as a parent may hand them over: non-blocking, standard error
// apart from the terminal, and a pipe whose read begins with Ctrl+Z's byte.

#include "expectations.h"
#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace transcript;
using expectations::ends_with;

const std::string ended = report_line(input_ended);

// Pipes, and a terminal where the machine gives one, each with the program's streams non-blocking.
[[nodiscard]] std::vector<Launch> non_blocking_consoles()
{
    std::vector<Launch> launches(missing_terminal().empty() ? 2 : 1);
    for (Launch& launch : launches)
        launch.non_blocking = true;
    if (launches.size() == 2)
        launches[1].console = Launch::Console::terminal;
    return launches;
}

// The reader lets the output fill its pipe or terminal before it takes any, so that the program's
// writes find no room, and then takes all of it.
TEST(Streams, WritesAWholeGameToANonBlockingOutputWithASlowReader)
{
    for (const Launch& launch : non_blocking_consoles()) {
        const bool terminal = launch.console == Launch::Console::terminal;
        SCOPED_TRACE(terminal ? "terminal" : "pipes");
        Player player(launch);
        player.type("1\n\n100000\n1\n\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        player.end_input();
        EXPECT_EQ(player.finish(), 1) << player.errors();
        EXPECT_EQ(orders_in(player.output()).size(), 100000u);
        EXPECT_TRUE(player.output().starts_with(startup_screen + menu_prompt + rules + start_prompt));
        // A terminal shows the report after the game.
        EXPECT_TRUE(player.output().ends_with(rules + start_prompt + (terminal ? "\n" + ended : "")));
        EXPECT_EQ(player.errors(), terminal ? "" : ended);
    }
}

// The program's waits, for the player and for room in its output, with streams made non-blocking before
// it starts: how the run went, the processor time that it took, and what the parent's shell saw of the
// streams' flags after it, a line "flags:\t0NNN" (octal) for each of the three.
struct Waited {
    int status;
    std::chrono::microseconds processor_time;
    std::string flags;
};

[[nodiscard]] Waited play_with_waits(Launch launch, std::chrono::milliseconds wait)
{
    // The shell shares the program's streams, as the shell of a pipeline does. It reads their flags in a
    // command substitution, since a command's redirection would move its own standard output first.
    launch.wrapper = {"/bin/sh", "-c",
                      "\"$0\" \"$@\"; status=$?; flags=$(cd /proc/$$/fdinfo && grep -h '^flags:' 0 1 2); "
                      "echo \"$flags\" >&2; exit $status"};
    launch.errors_apart = true;
    Player player(launch);
    EXPECT_TRUE(player.wait_for(startup_screen + menu_prompt));
    std::this_thread::sleep_for(wait);
    player.type("1\n\n5000\n1\n\n");
    std::this_thread::sleep_for(wait);
    player.end_input();
    const int status = player.finish();
    EXPECT_EQ(orders_in(player.output()).size(), 5000u);
    const std::string& errors = player.errors();
    const std::size_t flags = errors.find("flags:");
    return {status, player.processor_time(), flags == std::string::npos ? "" : errors.substr(flags)};
}

// A wait sleeps in poll: a second's wait for the player, then one for room in the output, add less than
// a tenth of a second of processor time to that of the same run without them, where a busy wait would
// add the whole two seconds.
TEST(Streams, SpendsNoProcessorTimeWaiting)
{
    for (const Launch& launch : non_blocking_consoles()) {
        SCOPED_TRACE(launch.console == Launch::Console::terminal ? "terminal" : "pipes");
        const Waited prompt = play_with_waits(launch, std::chrono::milliseconds(0));
        const Waited late = play_with_waits(launch, std::chrono::milliseconds(1000));
        EXPECT_EQ(prompt.status, 1);
        EXPECT_EQ(late.status, 1);
        EXPECT_LT(late.processor_time - prompt.processor_time, std::chrono::milliseconds(100))
            << late.processor_time.count() << " µs against " << prompt.processor_time.count() << " µs";
    }
}

// The parent shares the streams' non-blocking flag, which the program's waits leave as they found it.
TEST(Streams, LeavesTheFlagsOfItsStreamsAsItsParentSetThem)
{
    for (const Launch& launch : non_blocking_consoles()) {
        SCOPED_TRACE(launch.console == Launch::Console::terminal ? "terminal" : "pipes");
        const Waited waited = play_with_waits(launch, std::chrono::milliseconds(300));
        EXPECT_EQ(waited.status, 1);
        std::istringstream lines(waited.flags);
        int streams = 0;
        for (std::string name, octal; lines >> name >> octal; ++streams) {
            SCOPED_TRACE("stream " + std::to_string(streams) + ", flags " + octal);
            EXPECT_NE(std::stoul(octal, nullptr, 8) & O_NONBLOCK, 0u);
        }
        EXPECT_EQ(streams, 3) << waited.flags;
    }
}

// Each line is typed only once its prompt is on the screen, so that every read finds nothing yet and
// must wait; Ctrl+C ends the run while it waits.
TEST(Streams, WaitsForANonBlockingInputThatIsTypedLate)
{
    for (const Launch& launch : non_blocking_consoles()) {
        const bool terminal = launch.console == Launch::Console::terminal;
        SCOPED_TRACE(terminal ? "terminal" : "pipes");
        Player player(launch);
        ASSERT_TRUE(player.wait_for(startup_screen + menu_prompt));
        player.type_line("1");
        ASSERT_TRUE(player.wait_for(start_prompt));
        player.type_line("");
        ASSERT_TRUE(player.wait_for(shuffle_prompt));
        player.type_line("0");
        ASSERT_TRUE(player.wait_for(closed_boxes + question));
        player.type_line("7");
        ASSERT_TRUE(player.wait_for(wrong_verdict));
        player.type_line("");
        ASSERT_TRUE(player.wait_for(rules + start_prompt));
        if (terminal) {
            player.interrupt();
            EXPECT_EQ(player.finish(), 128 + SIGINT);
            EXPECT_EQ(player.errors(), "");
        } else {
            player.end_input();
            EXPECT_EQ(player.finish(), 1);
            EXPECT_EQ(player.errors(), ended);
        }
    }
}

// The line end that puts a report after a prompt on a line of its own belongs only where the report
// shares the terminal with the prompt: a log of standard error starts with the report itself.
TEST(Streams, BeginsAReportInALogOfStandardErrorWithoutALineEnd)
{
    if (const std::string missing = missing_terminal(); !missing.empty())
        GTEST_SKIP() << missing;
    Launch launch;
    launch.console = Launch::Console::terminal;
    launch.errors_apart = true;
    Player player(launch);
    ASSERT_TRUE(player.wait_for(startup_screen + menu_prompt));
    player.end_input();
    EXPECT_EQ(player.finish(), 1);
    EXPECT_EQ(player.output(), startup_screen + menu_prompt);
    EXPECT_EQ(player.errors(), ended);
}

// Input piped to a program on a terminal, as `printf '1\n\nabc\n' | shell_game` at a shell: its line ends
// are not on the screen, so a report after a prompt begins on a line of its own, after a line read as
// at the end of the input.
TEST(Streams, BeginsAReportAfterAPromptOnALineOfItsOwnWhenTheInputIsPiped)
{
    if (const std::string missing = missing_terminal(); !missing.empty())
        GTEST_SKIP() << missing;
    // The guess's prompt ends with its line end.
    const std::pair<std::string, std::string> cases[] = {
        {"1\n\nabc\n", shuffle_prompt + "\n" + report_line(not_a_number + "«abc»")},
        {"1\n\n", shuffle_prompt + "\n" + ended},
        {"1\n\n2\n", question + ended},
    };
    for (const auto& [input, screen_ends_with] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        Launch launch;
        launch.console = Launch::Console::terminal;
        launch.input_apart = true;
        const Outcome outcome = play(input, launch);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(ends_with(outcome.output, screen_ends_with));
    }
}

// Only Windows' console ends the input at a read that begins with Ctrl+Z; from a pipe the byte is part
// of its line, also as the first byte of a read.
TEST(Streams, TakesCtrlZFromAPipeAsAByteOfItsLineAtTheStartOfARead)
{
    Player player;
    ASSERT_TRUE(player.wait_for(startup_screen + menu_prompt));
    player.type_line("1");
    ASSERT_TRUE(player.wait_for(start_prompt));
    player.type("\x1a\n");
    ASSERT_TRUE(player.wait_for(shuffle_prompt));
    player.type("\x1a\n");
    EXPECT_EQ(player.finish(), 1);
    EXPECT_EQ(player.errors(), report_line(not_a_number + "«\\x1a»"));
}

}  // namespace
