// SPDX-License-Identifier: MIT
// The built program against input and output that a careless script or a hostile player may give it.

#include "build_kind.h"
#include "expectations.h"
#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace transcript;
using build_kind::address_sanitizer;
using build_kind::emulated;
using expectations::ends_with;
using expectations::starts_with;

const std::string ended = report_line(input_ended);
const std::string no_number = reported(not_a_number);
const std::string broken_pipe = report_line(cannot_write + "Broken pipe");

// The line is held once, in a buffer that grows by doubling, so the program's peak stays under twice
// the line and the little that it needs besides, 16 MiB: at 40 MiB its buffer holds 64 MiB, at 100 MiB
// 128 MiB. A copy more of the line would break the bound at either size.
TEST(Hostile, TakesAHugeLineAtEveryReadInLinearMemory)
{
    const std::string cut_short = no_number + "«" + std::string(40, 'z') + "…»\n";
    struct Case {
        std::string before;
        char filler;
        std::string after;
        int status;
        std::string output_ends_with;
        std::string errors;
    };
    const Case cases[] = {
        {"", 'z', "\n", 1, startup_screen + menu_prompt, cut_short},
        {"", '0', "2\n", 0, startup_screen + menu_prompt, ""},
        {"1\n", 'z', "\n0\n7\n\n", 1, wrong_verdict + rules + start_prompt, ended},
        {"1\n\n", 'z', "\n", 1, shuffle_prompt, cut_short},
        {"1\n\n0\n", 'z', "\n", 1, closed_boxes + question, cut_short},
        {"1\n\n0\n7\n", 'z', "\n", 1, wrong_verdict + rules + start_prompt, ended},
    };
    constexpr long besides_kib = 16 << 10;
    for (const std::size_t huge : {std::size_t{40} << 20, std::size_t{100} << 20}) {
        for (const auto& [before, filler, after, status, output_ends_with, errors] : cases) {
            SCOPED_TRACE(std::to_string(huge >> 20) + " MiB, " + testing::PrintToString(before) + " then " +
                         filler);
            Player player;
            player.type(before);
            // The line goes in piece by piece, so that the test, whose memory the program's peak includes
            // from before its start, never holds it whole.
            const std::string piece(1u << 20, filler);
            for (std::size_t typed = 0; typed < huge; typed += piece.size())
                player.type(piece);
            player.type(after);
            player.end_input();
            EXPECT_EQ(player.finish(), status);
            EXPECT_TRUE(ends_with(player.output(), output_ends_with));
            EXPECT_EQ(player.errors(), errors);
            // AddressSanitizer keeps freed memory aside for a while, the buffer's smaller sizes among it.
            if (!address_sanitizer) {
                EXPECT_LT(player.peak_memory_kib(), static_cast<long>(2 * huge / 1024) + besides_kib);
            }
        }
    }
}

TEST(Hostile, ShowsControlBytesInABadNumberOnlyEscaped)
{
    // Kept as laid out: an escape before a hex digit ends its literal, and clang-format would break such
    // pairs of literals over lines.
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {std::string("2\0\n", 3), "«2\\x00»"},
        {"2\f3\n", "«2\\x0c3»"},
        {"\x1b[2J\n", "«\\x1b[2J»"},
        {"2\xff\n", "«2\\xff»"},
        {"\xd0\n", "«\\xd0»"},
        {"\xc2\x9b" "2J\n", "«\\xc2\\x9b2J»"},
        {"2\x7f\n", "«2\\x7f»"},
        {"\\x1b\n", "«\\x5cx1b»"},
        {"2\r\x08\n", "«2\\x0d\\x08»"},
    };
    // clang-format on
    // Every C0 control but the line end, and DEL, in one line.
    std::string controls = "2", controls_shown = "«2";
    for (int byte = 0x00; byte <= 0x7f; byte = byte == 0x1f ? 0x7f : byte + 1) {
        constexpr char hex[] = "0123456789abcdef";
        if (byte != '\n') {
            controls += static_cast<char>(byte);
            controls_shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xf];
        }
    }
    std::vector<std::pair<std::string, std::string>> all(std::begin(cases), std::end(cases));
    all.emplace_back(controls + "\n", controls_shown + "»");
    for (const auto& [input, shown] : all) {
        SCOPED_TRACE(testing::PrintToString(input));
        const Outcome outcome = play(input);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.output, startup_screen + menu_prompt);
        EXPECT_EQ(outcome.errors, no_number + shown + "\n");
    }
    const Outcome at_guess = play(std::string("1\n\n0\n") + '\0' + "1\n");
    EXPECT_EQ(at_guess.status, 1);
    EXPECT_TRUE(ends_with(at_guess.output, closed_boxes + question));
    EXPECT_EQ(at_guess.errors, no_number + "«\\x001»\n");
}

TEST(Hostile, TakesALastLineWithoutALineEndAtEveryRead)
{
    struct Case {
        std::string input;
        std::size_t orders;
        std::string output_ends_with;
    };
    const Case cases[] = {
        {"1", 0, rules + start_prompt},
        {"1\nначать", 0, shuffle_prompt},
        {"1\n\n2", 2, closed_boxes + question},
        {"1\n\n0\n7", 0, wrong_verdict},
        {"1\n\n0\n7\nдальше", 0, wrong_verdict + rules + start_prompt},
    };
    for (const auto& [input, orders, output_ends_with] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        const Outcome outcome = play(input);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(orders_in(outcome.output).size(), orders);
        EXPECT_TRUE(ends_with(outcome.output, output_ends_with));
        EXPECT_EQ(outcome.errors, ended);
    }
}

TEST(Hostile, FailsOnAClosedInput)
{
    if (const std::string reason = unsure_closed_stream(); !reason.empty())
        GTEST_SKIP() << reason;
    Launch launch;
    launch.input = Launch::Input::closed;
    const Outcome outcome = play("", launch);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, startup_screen + menu_prompt);
    EXPECT_TRUE(starts_with(outcome.errors, reported("не удалось прочитать ввод: ")));
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
}

// Output to a reader that goes away after the given bytes, as `| head -c bytes` does.
[[nodiscard]] Launch with_gone_reader(std::size_t bytes, bool ignore_sigpipe)
{
    Launch launch;
    launch.output_read_limit = bytes;
    launch.ignore_sigpipe = ignore_sigpipe;
    return launch;
}

// Whether SIGPIPE kills the program or its write fails with EPIPE, it must not go on.
void expect_stopped_by_the_gone_reader(int status, const std::string& errors, bool ignore_sigpipe)
{
    if (ignore_sigpipe) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, broken_pipe);
    } else {
        EXPECT_EQ(status, 128 + SIGPIPE);
        EXPECT_EQ(errors, "");
    }
}

TEST(Hostile, StopsWhenTheReaderOfItsOutputGoesAway)
{
    for (const bool ignore_sigpipe : {false, true}) {
        SCOPED_TRACE(ignore_sigpipe ? "SIGPIPE ignored" : "SIGPIPE at its default");
        Player player(with_gone_reader(1, ignore_sigpipe));
        // Game after game for as long as the program takes them, as `yes` would feed it.
        bool taking = player.type("1\n");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (taking && std::chrono::steady_clock::now() < deadline)
            taking = player.type("\n1\n1\n\n");
        EXPECT_FALSE(taking);
        const int status = player.finish();
        expect_stopped_by_the_gone_reader(status, player.errors(), ignore_sigpipe);
    }
}

TEST(Hostile, StopsShufflingWhenTheReaderOfItsOutputGoesAway)
{
    for (const bool ignore_sigpipe : {false, true}) {
        SCOPED_TRACE(ignore_sigpipe ? "SIGPIPE ignored" : "SIGPIPE at its default");
        const std::string endless = "1\n\n1" + std::string(30, '0') + "\n";
        const Outcome outcome = play(endless, with_gone_reader(4096, ignore_sigpipe));
        expect_stopped_by_the_gone_reader(outcome.status, outcome.errors, ignore_sigpipe);
        EXPECT_GT(orders_in(outcome.output).size(), 3u);
    }
}

// The flush before the report fails too, since the reader has gone: the report of the first failure
// still comes, and the run ends with status 1.
TEST(Hostile, ReportsAFailureWhoseOutputCanNoLongerBeShown)
{
    const std::string screen = startup_screen + menu_prompt;
    Player player(with_gone_reader(screen.size(), true));
    ASSERT_TRUE(player.wait_for(screen));
    // All three lines come in one read, so the game's text up to the bad number waits in the buffer.
    player.type("1\n\nthree\n");
    player.end_input();
    EXPECT_EQ(player.finish(), 1);
    EXPECT_EQ(player.errors(), no_number + "«three»\n");
}

// Memory runs out while a line is read, and the report still comes.
TEST(Hostile, ReportsMemoryRunningOut)
{
    if (address_sanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
    if (emulated)
        GTEST_SKIP() << "qemu-user reserves the guest's address space for itself, beyond the limit";
    Launch launch;
    launch.address_space_limit = 64u << 20;
    Player player(launch);
    player.type("1\n");
    const std::string piece(1u << 20, 'z');
    for (int k = 0; k < 256 && player.type(piece); ++k) {
    }
    player.end_input();
    EXPECT_EQ(player.finish(), 1);
    EXPECT_EQ(player.errors(), report_line(out_of_memory));
}

// Under `ulimit -f` the last write before a read stops part way: the write that follows it must fail
// and be reported, not taken for done so that the run ends at the end of the input.
TEST(Hostile, ReportsAWriteThatStopsPartWay)
{
    constexpr std::size_t shuffles = 10'000;
    const std::size_t whole = (startup_screen + menu_prompt + game_opening(1) + closed_boxes + question).size() +
                              shuffles * order_line({1, 2, 3}).size();
    Launch launch;
    launch.output = Launch::Output::file;
    launch.file_size_limit = whole - 10;
    const Outcome outcome = play("1\n\n" + std::to_string(shuffles) + "\n", launch);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, report_line(cannot_write + "File too large"));
    EXPECT_EQ(outcome.output.size(), whole - 10);
    EXPECT_TRUE(starts_with(outcome.output, startup_screen + menu_prompt + rules));
}

}  // namespace
