// SPDX-License-Identifier: MIT
// The built program, played the way a player or a script plays it.

#include "expectations.h"
#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace transcript;
using expectations::ends_with;
using expectations::starts_with;

[[nodiscard]] Game read_game(std::string_view text)
{
    Game seen;
    seen.namber = coin_box_in(text);
    EXPECT_NE(seen.namber, 0) << "no hiding line in " << as_literal(text);
    if (seen.namber == 0)
        return seen;
    seen.orders = orders_in(text);
    return seen;
}

[[nodiscard]] Launch on_terminal()
{
    Launch launch;
    launch.console = Launch::Console::terminal;
    return launch;
}

// Plays one game at its prompts and adds the text that the game must have written to expected. The
// first prompt that does not come ends the test, with the end of the screen.
void play_one_game(Player& player, std::string& expected, int shuffles, bool right,
                   const std::string& start_line = "", const std::string& closing_line = "")
{
    const std::size_t begin = player.output().size();
    ASSERT_TRUE(player.wait_for(rules + start_prompt));
    player.type_line(start_line);
    ASSERT_TRUE(player.wait_for(shuffle_prompt));
    player.type_line(std::to_string(shuffles));
    ASSERT_TRUE(player.wait_for(question));
    const Game seen = read_game(std::string_view(player.output()).substr(begin));
    EXPECT_EQ(seen.orders.size(), static_cast<std::size_t>(std::max(shuffles, 0)));
    const int guess = right ? seen.coin_position() : other_position(seen.coin_position());
    player.type_line(" " + std::to_string(guess) + " ");
    ASSERT_TRUE(player.wait_for(right ? right_verdict : wrong_verdict));
    player.type_line(closing_line);

    expected += seen.text(right);
}

// The menu asks again for every other whole number, a negative one too, and at the choice 2 the run
// ends with nothing more written, however the 2 is typed.
TEST(Program, AsksForAChoiceUntilItIsTwoAndThenLeaves)
{
    struct Case {
        std::string input;
        int asked_again = 0;
        std::vector<std::string> arguments = {};
    };
    // Kept as laid out: the forms of 2, the arguments, then numbers that are no choice.
    // clang-format off
    const Case cases[] = {
        {"2\n"}, {" 2 \n"}, {"02\n"}, {"+2\n"}, {"0_2\n"}, {"2\r\n"}, {"2"},
        {"\f2\r"}, {"\f2\r\n"}, {"\t\v 2\f\r\r\n"}, {"\r2\n"},
        {"2\n", 0, {"--help", "1", "-"}},
        {"-2\n2\n", 1}, {"-1\n2\n", 1}, {"3\n0\n-0\n99999999999999999999999\n2\n", 4},
    };
    // clang-format on
    for (const auto& [input, asked_again, arguments] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        Launch launch;
        launch.arguments = arguments;
        const Outcome outcome = play(input, launch);
        std::string expected = startup_screen + menu_prompt;
        for (int k = 0; k < asked_again; ++k)
            expected += no_such_choice + menu_prompt;
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.output, expected);
        EXPECT_EQ(outcome.errors, "");
    }
}

TEST(Program, PlaysGameAfterGameOverPipes)
{
    Player player;
    ASSERT_TRUE(player.wait_for(startup_screen + menu_prompt));
    player.type_line("7");
    ASSERT_TRUE(player.wait_for(no_such_choice + menu_prompt));
    player.type_line("1");
    std::string expected = startup_screen + menu_prompt + no_such_choice + menu_prompt;
    ASSERT_NO_FATAL_FAILURE(play_one_game(player, expected, 1, true));
    ASSERT_NO_FATAL_FAILURE(
        play_one_game(player, expected, 3, false, "что угодно \xff\x1b[2J", std::string("\0\t ", 3)));
    ASSERT_NO_FATAL_FAILURE(play_one_game(player, expected, 0, true));
    ASSERT_TRUE(player.wait_for(rules + start_prompt));
    player.end_input();
    EXPECT_EQ(player.finish(), 1);
    EXPECT_EQ(player.output(), expected + rules + start_prompt);
    EXPECT_EQ(player.errors(), report_line(input_ended));
}

TEST(Program, PlaysOnATerminalAndStopsAtCtrlC)
{
    if (const std::string reason = missing_terminal(); !reason.empty())
        GTEST_SKIP() << reason;
    Player player(on_terminal());
    ASSERT_TRUE(player.wait_for(startup_screen + menu_prompt));
    player.type_line("1");
    std::string expected = startup_screen + menu_prompt;
    ASSERT_NO_FATAL_FAILURE(play_one_game(player, expected, 2, true, "go"));
    ASSERT_NO_FATAL_FAILURE(play_one_game(player, expected, 5, false));
    ASSERT_TRUE(player.wait_for(rules + start_prompt));
    player.interrupt();
    EXPECT_EQ(player.finish(), 128 + SIGINT);
    EXPECT_EQ(player.output(), expected + rules + start_prompt);
}

// The end of the input is final: after "1" and Ctrl+D twice, the first Ctrl+D ends the line and the
// second ends the input, and the next read must not wait for more.
TEST(Program, EndsOnATerminalAtCtrlD)
{
    if (const std::string reason = missing_terminal(); !reason.empty())
        GTEST_SKIP() << reason;
    for (const auto& [typed, ctrl_d] : {std::pair{"1\n", 1}, std::pair{"1", 2}}) {
        SCOPED_TRACE(testing::PrintToString(typed));
        Player player(on_terminal());
        ASSERT_TRUE(player.wait_for(menu_prompt));
        player.type(typed);
        for (int k = 0; k < ctrl_d; ++k)
            player.end_input();
        EXPECT_EQ(player.finish(), 1);
        EXPECT_EQ(player.output(),
                  startup_screen + menu_prompt + rules + start_prompt + "\n" + report_line(input_ended));
    }
}

// On a terminal, a report that would stand after a prompt on its line begins on a line of its own: after
// Ctrl+D at a prompt, or after a line with no line end that is no whole number. A typed line end, or the
// empty prompt of the guess after a whole line, has left the cursor at the start of a line already (the
// player's terminal here shows no echo, so the screen holds the program's own bytes alone).
TEST(Program, BeginsAReportAfterAPromptOnALineOfItsOwn)
{
    const std::string ended = report_line(input_ended);
    const std::string no_x = report_line(not_a_number + "«x»");
    struct Case {
        std::vector<std::pair<std::string, std::string>> prompts_and_keys;
        std::string screen_ends_with;
    };
    const Case cases[] = {
        {{{menu_prompt, "\x04"}}, menu_prompt + "\n" + ended},
        {{{menu_prompt, "1\n"}, {start_prompt, "\n"}, {shuffle_prompt, "\x04"}}, shuffle_prompt + "\n" + ended},
        {{{menu_prompt, "1\n"}, {start_prompt, "\n"}, {shuffle_prompt, "1\n"}, {question, "\x04"}},
         question + ended},
        {{{menu_prompt, "x\x04\x04"}}, menu_prompt + "\n" + no_x},
        {{{menu_prompt, "x\n"}}, menu_prompt + no_x},
    };
    for (const auto& [prompts_and_keys, screen_ends_with] : cases) {
        SCOPED_TRACE(testing::PrintToString(prompts_and_keys.back()));
        Player player(on_terminal());
        for (const auto& [prompt, keys] : prompts_and_keys) {
            ASSERT_TRUE(player.wait_for(prompt));
            player.type(keys);
        }
        EXPECT_EQ(player.finish(), 1);
        EXPECT_TRUE(ends_with(player.output(), screen_ends_with));
    }
}

TEST(Program, AFailedReadCutsTheOutputAtItsPrompt)
{
    const std::string ended = report_line(input_ended);
    const std::string no_number = reported(not_a_number);
    const std::string opening = startup_screen + menu_prompt + rules + start_prompt;
    struct Case {
        std::string input;
        std::string output_ends_with;
        std::string error_starts_with;
    };
    const Case cases[] = {
        {"", startup_screen + menu_prompt, ended},
        {"три\n", startup_screen + menu_prompt, no_number + "«три»\n"},
        {"1\n", opening, ended},
        {"1\n\n", shuffle_prompt, ended},
        {"1\n\n1 0\n", shuffle_prompt, no_number + "«1 0»\n"},
        {"1\n\n2\n", closed_boxes + question, ended},
        {"1\n\n2\n1.5\n", closed_boxes + question, no_number + "«1.5»\n"},
        {"1\n\n0\n4\n", closed_boxes + question + wrong_verdict, ended},
    };
    for (const auto& [input, output_ends_with, error_starts_with] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        const Outcome outcome = play(input);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(ends_with(outcome.output, output_ends_with));
        EXPECT_TRUE(starts_with(outcome.errors, error_starts_with));
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
    }
}

TEST(Program, OutputThatCannotBeWrittenIsAFailure)
{
    if (const std::string reason = unsure_closed_stream(); !reason.empty())
        GTEST_SKIP() << reason;
    for (const auto output : {Launch::Output::dev_full, Launch::Output::closed}) {
        for (const std::string input : {"2\n", "1\n\n100000\n1\n\n"}) {
            SCOPED_TRACE(testing::PrintToString(input));
            Launch launch;
            launch.output = output;
            const Outcome outcome = play(input, launch);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_TRUE(starts_with(outcome.errors, reported(cannot_write)));
        }
    }
}

TEST(Program, WritesEveryOrderLineInARow)
{
    const Outcome outcome = play("1\n\n50\n1\n\n");
    const Game seen = read_game(outcome.output);
    ASSERT_EQ(seen.orders.size(), 50u);
    std::string lines;
    for (const auto& order : seen.orders)
        lines += order_line(order);
    EXPECT_NE(outcome.output.find(shuffle_prompt + lines + closed_boxes + question), std::string::npos);
}

TEST(Program, TakesAnyStartAndClosingLine)
{
    const std::string lines[] = {"", "буквы и letters", std::string("\0\xff\xfe\x1b[2J\r", 8),
                                 std::string(1 << 20, 'z')};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.size());
        const Outcome outcome = play("1\n" + line + "\n1\n1\n" + line + "\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.output.find(question), std::string::npos);
        EXPECT_TRUE(ends_with(outcome.output, rules + start_prompt));
        EXPECT_EQ(outcome.errors, report_line(input_ended));
    }
}

}  // namespace
