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
#include <ostream>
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

// A huge line at one of the prompts: what comes before it, the byte that fills it, what comes after it,
// and how the run then ends.
struct HugeLine {
    const char* prompt;
    std::string before;
    char filler;
    std::string after;
    int status;
    std::string output_ends_with;
    std::string errors;
};

// Named by its prompt where GoogleTest names the case.
void PrintTo(const HugeLine& line, std::ostream* out)
{
    *out << line.prompt;
}

class HugeLineAt : public testing::TestWithParam<HugeLine> {};

// Of a line only its value and the start that a report quotes are kept, so the program's peak is the
// same whatever the line, and stays under 16 MiB: a line kept whole would break the bound at either
// size, and one kept in part, even a tenth of it, would move the peak from one size to the other. The
// peak counts the test's own memory too, as the program starts as a copy of it, and under qemu-user the
// emulator's, some 16 MiB more. Each prompt is a test of its own, so that each stays well within its
// time under qemu-user.
TEST_P(HugeLineAt, TakesItInTheSameSmallMemoryAtEverySize)
{
    const auto& [prompt, before, filler, after, status, output_ends_with, errors] = GetParam();
    const long bound_kib = (emulated ? 32 : 16) << 10;
    constexpr long same_within_kib = 2 << 10;
    std::vector<long> peaks_kib;
    for (const std::size_t huge : {std::size_t{40} << 20, std::size_t{100} << 20}) {
        SCOPED_TRACE(std::to_string(huge >> 20) + " MiB");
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
        peaks_kib.push_back(player.peak_memory_kib());
    }
    // AddressSanitizer's shadow memory and the freed memory that it keeps aside come on top.
    if (!address_sanitizer) {
        EXPECT_LT(std::ranges::max(peaks_kib), bound_kib);
        EXPECT_LT(std::ranges::max(peaks_kib) - std::ranges::min(peaks_kib), same_within_kib);
    }
}

const std::string cut_short = no_number + "«" + std::string(40, 'z') + "…»\n";

INSTANTIATE_TEST_SUITE_P(
    Hostile, HugeLineAt,
    testing::Values(HugeLine{"Menu", "", 'z', "\n", 1, startup_screen + menu_prompt, cut_short},
                    HugeLine{"MenuOfDigits", "", '0', "2\n", 0, startup_screen + menu_prompt, ""},
                    HugeLine{"Start", "1\n", 'z', "\n0\n7\n\n", 1, wrong_verdict + rules + start_prompt, ended},
                    HugeLine{"ShuffleCount", "1\n\n", 'z', "\n", 1, shuffle_prompt, cut_short},
                    HugeLine{"ShuffleCountOfDigits", "1\n\n", '0', "\n7\n", 1, wrong_verdict, ended},
                    HugeLine{"Guess", "1\n\n0\n", 'z', "\n", 1, closed_boxes + question, cut_short},
                    HugeLine{"ClosingEnter", "1\n\n0\n7\n", 'z', "\n", 1, wrong_verdict + rules + start_prompt,
                             ended}),
    [](const testing::TestParamInfo<HugeLine>& line) { return std::string(line.param.prompt); });

// A line that the input buffer cannot hold is quoted from the start that was kept of it: as many bytes
// as 40 characters of four bytes take, so that the report shows all 40 of them whole, and one more, so
// that it shows that more followed, whether that byte starts a character or not.
TEST(Hostile, QuotesTheStartOfALinePastTheBufferInWholeCharacters)
{
    const std::string past_the_buffer(100'000, 'z');
    std::string emoji, cyrillic;
    for (int k = 0; k < 41; ++k) {
        emoji += "😀";
        cyrillic += "ж";
    }
    const std::pair<std::string, std::string> lines[] = {
        {emoji.substr(0, 40 * 4) + past_the_buffer, emoji.substr(0, 40 * 4)},
        {emoji + past_the_buffer, emoji.substr(0, 40 * 4)},
        {cyrillic + past_the_buffer, cyrillic.substr(0, 40 * 2)},
    };
    for (const auto& [line, shown] : lines) {
        SCOPED_TRACE(testing::PrintToString(line.substr(0, 200)));
        const Outcome outcome = play(line + "\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errors, no_number + "«" + shown + "…»\n");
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
// Under every limit on the address space, from one that leaves the program no room to start to one
// that leaves it all it needs: the C++ runtime's reserve for exceptions is missing at the lower limits,
// and the run must still end with its report, never abort.
TEST(Hostile, ReportsMemoryRunningOutUnderEveryAddressSpaceLimit)
{
    if (address_sanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
    if (emulated)
        GTEST_SKIP() << "qemu-user reserves the guest's address space for itself, beyond the limit";
    const std::string memory_ran_out = report_line(out_of_memory);
    bool reported = false;
    bool played = false;
    for (rlim_t limit = 1u << 20; limit <= 16u << 20 && !played; limit += 16u << 10) {
        SCOPED_TRACE(std::to_string(limit) + " bytes");
        Launch launch;
        launch.address_space_limit = limit;
        const Outcome outcome = play("1\n\n3\n1\n\n", launch);
        // 127: the program could not even be loaded.
        ASSERT_TRUE(outcome.status == 127 || outcome.status == 1) << outcome.status << ", " << outcome.errors;
        if (outcome.status == 1 && outcome.errors == memory_ran_out) {
            reported = true;
            EXPECT_TRUE(startup_screen.starts_with(outcome.output) || outcome.output.starts_with(startup_screen));
        } else if (outcome.status == 1) {
            ASSERT_EQ(outcome.errors, ended);
            played = true;
        }
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(played);
}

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
