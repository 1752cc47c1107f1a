// SPDX-License-Identifier: MIT
// The desktop entry's launcher, installed with the game, run the way the desktop menu runs it.

#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace {

const std::string close_prompt = "Нажмите Enter, чтобы закрыть окно.";
const std::string input_ended = transcript::report_line(transcript::input_ended);

struct Case {
    std::string name;
    std::string input;
    int status;
    std::string errors;
};

// A case shows as its name, in a failure and in the name that CTest gives the test, which then stays
// the same from build to build.
void PrintTo(const Case& run, std::ostream* out)
{
    *out << run.name;
}

class LauncherOnPipes : public testing::TestWithParam<Case> {};

// The game's own output goes through untouched; the prompt follows a failure's report, and only that.
TEST_P(LauncherOnPipes, PassesTheStatusThroughAndPromptsOnlyAfterAFailure)
{
    const Case& expected = GetParam();
    const Outcome outcome = play(expected.input);
    EXPECT_EQ(outcome.status, expected.status);
    EXPECT_EQ(outcome.output, transcript::startup_screen + transcript::menu_prompt);
    EXPECT_EQ(outcome.errors, expected.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LauncherOnPipes,
    testing::Values(Case{"ChoiceTwo", "2\n", 0, ""}, Case{"InputEnds", "", 1, input_ended + close_prompt},
                    Case{"NoNumber", "x\n", 1,
                         transcript::report_line(transcript::not_a_number + "«x»") + close_prompt}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

[[nodiscard]] Launch on_terminal()
{
    Launch launch;
    launch.console = Launch::Console::terminal;
    return launch;
}

TEST(LauncherOnTerminal, KeepsTheWindowUntilEnterAfterAFailure)
{
    if (const std::string reason = missing_terminal(); !reason.empty())
        GTEST_SKIP() << reason;
    Player player(on_terminal());
    ASSERT_TRUE(player.wait_for(transcript::startup_screen + transcript::menu_prompt));
    player.end_input();
    ASSERT_TRUE(player.wait_for(input_ended + close_prompt));
    EXPECT_TRUE(player.wait_until_reading());
    EXPECT_TRUE(player.type_line(""));
    EXPECT_EQ(player.finish(), 1);
}

TEST(LauncherOnTerminal, EndsAtOnceOnCtrlC)
{
    if (const std::string reason = missing_terminal(); !reason.empty())
        GTEST_SKIP() << reason;
    Player player(on_terminal());
    ASSERT_TRUE(player.wait_for(transcript::startup_screen + transcript::menu_prompt));
    player.interrupt();
    EXPECT_EQ(player.finish(), 128 + SIGINT);
    EXPECT_EQ(player.output().find(close_prompt), std::string::npos);
}

}  // namespace
