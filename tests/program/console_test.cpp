// SPDX-License-Identifier: MIT
#include "console.h"
#include "fails_with.h"
#include "memory_channel.h"
#include "program.h"
#include "quoted.h"
#include "random_source.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using expectations::fails_with;
using shell_game::Console;

// Each line as ask_number takes it: its value, or the report that quotes it; until the input ends.
[[nodiscard]] std::vector<std::string> lines_until_the_end(MemoryChannel& channel)
{
    Console console(channel);
    std::vector<std::string> lines;
    for (;;) {
        try {
            lines.push_back(std::to_string(console.ask_number("").magnitude));
        } catch (const shell_game::Failure& failure) {
            if (failure.what() == transcript::input_ended)
                return lines;
            lines.emplace_back(failure.what());
        }
    }
}

// A line as lines_until_the_end gives it.
[[nodiscard]] std::string as_read(const std::string& line)
{
    if (const auto number = shell_game::read_whole_number(line))
        return std::to_string(number->magnitude);
    return transcript::not_a_number + shell_game::quoted(line);
}

[[nodiscard]] std::vector<std::string> all_as_read(const std::vector<std::string>& lines)
{
    std::vector<std::string> read;
    std::ranges::transform(lines, std::back_inserter(read), [](const std::string& line) { return as_read(line); });
    return read;
}

// The reads are small enough that every line runs past the buffer's end at some size, and one line past
// several reads: a line end split from its carriage return, or a carriage return alone at a read's end,
// is where reading a line in pieces goes wrong.
TEST(Console, SplitsLinesWhateverTheReadsBringIn)
{
    const std::string input =
        std::string("a\r\nb\n\n\rc\r\r\n") + std::string("\0\xff\n", 3) + " 12\r\n3\r\r" + "\n4 \r5\n" + "last\r";
    const std::vector<std::string> expected = {"a",   "b",   "",      "\rc\r", std::string("\0\xff", 2),
                                               " 12", "3\r", "4 \r5", "last\r"};
    for (std::size_t chunk : {1, 2, 3, 7, 1 << 16}) {
        SCOPED_TRACE(chunk);
        MemoryChannel channel(input, chunk);
        EXPECT_EQ(lines_until_the_end(channel), all_as_read(expected));
    }
}

// Lines of every length around the widths at which the reader changes its way of looking for the line
// end, one after another in the same read, so that each line end sits at every offset. Each line is its
// own length, right-aligned, so that a line end found in the wrong place shows as a wrong number.
TEST(Console, FindsTheLineEndAtEveryOffset)
{
    std::string input;
    std::vector<std::string> expected = {"«»"};
    input += "\n";
    for (std::size_t length = 2; length <= 80; ++length) {
        const std::string digits = std::to_string(length);
        input += std::string(length - digits.size(), ' ') + digits + (length % 2 == 0 ? "\n" : "\r\n");
        expected.push_back(digits);
    }
    expected.front() = transcript::not_a_number + expected.front();
    for (std::size_t chunk : {15, 16, 17, 1 << 16}) {
        SCOPED_TRACE(chunk);
        MemoryChannel channel(input, chunk);
        EXPECT_EQ(lines_until_the_end(channel), expected);
    }
}

// Windows' console ends the input at a line that begins with Ctrl+Z, and the lines typed after it are
// never read; its other way to say so is a read that gives nothing, the end of any input. From a pipe or
// a file, Ctrl+Z is a byte like any other, at the start of a read too.
TEST(Console, EndsTheInputAtCtrlZFromWindowsConsoleAlone)
{
    const std::string input = "1\r\n2\x1a\r\n\x1a\r\nafter\r\n\x1a";
    MemoryChannel console_input(input);
    console_input.windows_console = true;
    EXPECT_EQ(lines_until_the_end(console_input), all_as_read({"1", "2\x1a"}));
    MemoryChannel console_ended("1\r\n");
    console_ended.windows_console = true;
    EXPECT_EQ(lines_until_the_end(console_ended), all_as_read({"1"}));
    for (std::size_t chunk : {1, 4, 1 << 16}) {
        SCOPED_TRACE(chunk);
        MemoryChannel piped(input, chunk);
        EXPECT_EQ(lines_until_the_end(piped), all_as_read({"1", "2\x1a", "\x1a", "after", "\x1a"}));
    }
}

// A line longer than the buffer is read in pieces: its value from all of them, the report's quote from
// its start, with what follows it read as its own line.
TEST(Console, ReadsALineLongerThanItsBuffer)
{
    const std::string zeros(300'000, '0');
    const std::string cyrillic_start = "ёж" + std::string(300'000, 'x');
    const std::vector<std::string> lines = {
        zeros + "7",         "8",          zeros + "_1 ", std::string(300'000, '9'), zeros + "x", cyrillic_start,
        "-" + zeros + "0_0", zeros + "7\r"};
    std::string input;
    for (const std::string& line : lines)
        input += line + "\n";
    for (const std::size_t chunk : {50'000, 1 << 20}) {
        SCOPED_TRACE(chunk);
        MemoryChannel channel(input, chunk);
        EXPECT_EQ(lines_until_the_end(channel), all_as_read(lines));
    }
}

TEST(Console, ShowsEveryPromptBeforeAReadWaits)
{
    MemoryChannel channel("one\ntwo\n", 4);
    Console console(channel);
    console.ask_line("first? ");
    console.ask_line("second? ");
    EXPECT_TRUE(fails_with([&] { console.ask_line("third? "); }, transcript::input_ended));
    ASSERT_FALSE(channel.output_at_read.empty());
    for (const auto& shown : channel.output_at_read)
        EXPECT_TRUE(shown.ends_with("? ")) << shown;
    EXPECT_EQ(channel.output, "first? second? third? ");
}

TEST(Console, WritesNothingWhileTheAnswersAreAlreadyThere)
{
    std::string input;
    for (int k = 0; k < 1000; ++k)
        input += "1\n";
    MemoryChannel channel(input);
    Console console(channel);
    for (int k = 0; k < 1000; ++k)
        EXPECT_TRUE(equals(console.ask_number("prompt: "), 1));
    // Only the first read found no input waiting, and so showed its prompt.
    EXPECT_EQ(channel.writes, 1);
    console.flush();
    EXPECT_EQ(channel.writes, 2);
    EXPECT_EQ(channel.output.size(), 1000 * std::string("prompt: ").size());
}

// Whichever write fails, the run ends there: the bytes handed to it are not tried again when the
// failure is reported, and nothing else is written.
TEST(Console, NeverWritesAgainWhatAFailedWriteWasHanded)
{
    const std::string input = "1\n\n30000\n1\n\n";
    MemoryChannel whole_run(input);
    shell_game::RandomSource random(3);
    EXPECT_EQ(shell_game::run_program(whole_run, random), 1);
    for (const int failing_write : {1, 2, 5, 9}) {
        SCOPED_TRACE(failing_write);
        ASSERT_GT(whole_run.writes, failing_write);
        MemoryChannel channel(input);
        channel.failing_write = failing_write;
        shell_game::RandomSource same_seed(3);
        EXPECT_EQ(shell_game::run_program(channel, same_seed), 1);
        EXPECT_EQ(channel.writes, failing_write);
        EXPECT_TRUE(whole_run.output.starts_with(channel.output));
        EXPECT_EQ(channel.reports, std::vector<std::string>{transcript::reported(
                                       transcript::cannot_write + "Resource temporarily unavailable")});
    }
}

// The line end that puts a report on a line of its own is the report's first byte, so that it goes out
// with the report.
TEST(Console, BeginsAReportAfterAPromptOnATerminalWithALineEnd)
{
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal);
        MemoryChannel channel("");
        channel.terminal = terminal;
        shell_game::RandomSource random(3);
        EXPECT_EQ(shell_game::run_program(channel, random), 1);
        EXPECT_EQ(channel.reports, std::vector<std::string>{(terminal ? "\n" : "") +
                                                            transcript::reported(transcript::input_ended)});
    }
}

// A line end typed on the terminal has moved the cursor to the start of a line, one piped to it has not.
TEST(Console, BeginsAReportAfterALinePipedToATerminalWithALineEnd)
{
    struct Case {
        bool terminal;
        bool typed;
        std::string line_start;
    };
    for (const auto& [terminal, typed, line_start] :
         {Case{true, true, ""}, Case{true, false, "\n"}, Case{false, false, ""}}) {
        SCOPED_TRACE(testing::Message() << "terminal " << terminal << ", typed " << typed);
        MemoryChannel channel("x\n");
        channel.terminal = terminal;
        channel.typed = typed;
        shell_game::RandomSource random(3);
        EXPECT_EQ(shell_game::run_program(channel, random), 1);
        EXPECT_EQ(channel.reports,
                  std::vector<std::string>{line_start + transcript::reported(transcript::not_a_number + "«x»")});
    }
}

TEST(Console, KeepsTheOrderOfTextLargerThanItsBuffer)
{
    MemoryChannel channel("");
    Console console(channel);
    const std::string large(200'000, 'L');
    console.write_ascii("before ");
    console.write_ascii(large);
    console.write_ascii(" after");
    console.flush();
    EXPECT_EQ(channel.output, "before " + large + " after");
}

TEST(Console, RefusesALineThatIsNoWholeNumberAndQuotesIt)
{
    MemoryChannel channel("12\n1 2\n");
    Console console(channel);
    EXPECT_TRUE(equals(console.ask_number("> "), 12));
    EXPECT_TRUE(
        fails_with([&] { static_cast<void>(console.ask_number("> ")); }, transcript::not_a_number + "«1 2»"));
}

// Marks what it converts and counts how often it is asked.
class MarkingConversion final : public shell_game::TextConversion {
public:
    explicit MarkingConversion(int& calls) : calls_(calls) {}
    [[nodiscard]] std::string convert(std::string_view text) const override
    {
        ++calls_;
        return "[" + std::string(text) + "]";
    }
    // Cut short as the room requires, with no memory taken.
    [[nodiscard]] std::string_view convert_into(std::string_view text,
                                                std::span<char> room) const noexcept override
    {
        const std::size_t kept = std::min(text.size(), room.size() - 2);
        room[0] = '<';
        std::copy_n(text.begin(), kept, room.begin() + 1);
        room[kept + 1] = '>';
        return {room.data(), kept + 2};
    }

private:
    int& calls_;
};

TEST(Console, ConvertsEachFixedTextOnceAndWritesBytesAsTheyStand)
{
    MemoryChannel channel("x\ny\n");
    int calls = 0;
    Console console(channel, std::make_unique<MarkingConversion>(calls));
    for (int k = 0; k < 2; ++k) {
        console.write_text("text");
        console.write_ascii("1");
        console.ask_line("prompt");
    }
    console.flush();
    EXPECT_EQ(channel.output, "[text]1[prompt][text]1[prompt]");
    EXPECT_EQ(calls, 2);
}

int conversions_made = 0;

// The run makes its conversion, and the report goes through it too, in the room that the run gives.
TEST(Console, ReportsThroughTheRunsConversion)
{
    MemoryChannel channel("x\n");
    shell_game::RandomSource random(1);
    const auto make_conversion = []() -> std::unique_ptr<shell_game::TextConversion> {
        return std::make_unique<MarkingConversion>(conversions_made);
    };
    EXPECT_EQ(shell_game::run_program(channel, random, make_conversion), 1);
    EXPECT_EQ(channel.output, "[" + transcript::startup_screen + "][" + transcript::menu_prompt + "]");
    EXPECT_EQ(channel.reports,
              std::vector<std::string>{"<" + transcript::reported(transcript::not_a_number + "«x»") + ">"});
}

}  // namespace
