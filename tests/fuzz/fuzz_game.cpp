// SPDX-License-Identifier: MIT
// Whole runs of the program, menu and games, on any input bytes with a seeded engine. The first eight
// bytes are the seed; the rest is what the player types. Each run's output is walked through the
// dialogue, and anything that must always hold and does not is a crash.

#include "check.h"
#include "failure.h"
#include "program.h"
#include "random_source.h"
#include "transcript.h"
#include "whole_number.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The program carries out any shuffle count, up to 2^64 - 1 of them; so a run whose output passes a
// mebibyte, some fifty thousand order lines, is stopped here as a file size limit stops a real run: its
// write fails, and the run must end as on any failed write.
constexpr std::size_t output_bound = std::size_t{1} << 20;

// Hands out the input one line at a time, so that each ask_line of the console makes its reads at
// one place in the output, and notes that place and the bytes handed out there.
class LineChannel final : public shell_game::Channel {
public:
    explicit LineChannel(std::string_view input) : input_(input) {}

    [[nodiscard]] std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t line_end = input_.find('\n');
        const std::size_t handed =
            std::min(size, line_end == std::string_view::npos ? input_.size() : line_end + 1);
        std::memcpy(buffer, input_.data(), handed);
        if (read_places.empty() || read_places.back() != output.size())
            read_places.push_back(output.size());
        given_at[output.size()].append(input_.data(), handed);
        if (handed == 0)
            ended_at = output.size();
        input_.remove_prefix(handed);
        return handed;
    }

    void write(const char* data, std::size_t size) override
    {
        if (output.size() + size > output_bound) {
            bound_crossed = true;
            throw shell_game::Failure(transcript::cannot_write + std::strerror(EFBIG));
        }
        output.append(data, size);
    }

    void report(std::string_view line) noexcept override { reports.emplace_back(line); }

    std::string output;
    std::vector<std::size_t> read_places;
    std::map<std::size_t, std::string> given_at;
    std::optional<std::size_t> ended_at;  // where a read first found the input at its end
    std::vector<std::string> reports;
    bool bound_crossed = false;

private:
    std::string_view input_;
};

// Walks the output of a finished run from its start to the read at which the run ended.
class Walk {
public:
    Walk(const LineChannel& channel, int status) : channel_(channel), status_(status), rest_(channel.output)
    {
        fuzz::whereabouts = [this] { return whereabouts(); };
    }
    ~Walk() { fuzz::whereabouts = nullptr; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    void run()
    {
        expect(transcript::startup_screen);
        for (;;) {
            expect(transcript::menu_prompt);
            const auto k = number_read();
            if (!k)
                return ends_in_failure();
            if (equals(*k, 2))
                return ends_by_choice();
            if (equals(*k, 1))
                break;
            expect(transcript::no_such_choice);
        }
        for (;;) {
            expect(transcript::rules);
            expect(transcript::start_prompt);
            if (!line_read())
                return ends_in_failure();
            const int namber = hidden_box();
            expect(transcript::open_boxes);
            expect(transcript::numbering);
            expect(transcript::shuffle_prompt);
            const auto sh = number_read();
            if (!sh)
                return ends_in_failure();
            int i = namber;
            std::uint64_t order_lines = 0;
            while (rest_.starts_with("\t [")) {
                i = position_in_order_line(namber);
                ++order_lines;
            }
            FUZZ_CHECK(order_lines == (sh->negative ? 0 : sh->magnitude));
            expect(transcript::closed_boxes);
            expect(transcript::question);
            const auto answer = number_read();
            if (!answer)
                return ends_in_failure();
            expect(equals(*answer, static_cast<std::uint64_t>(i)) ? transcript::right_verdict
                                                                  : transcript::wrong_verdict);
            if (!line_read())
                return ends_in_failure();
        }
    }

private:
    void expect(std::string_view text)
    {
        expected_ = text;
        FUZZ_CHECK(rest_.starts_with(text));
        rest_.remove_prefix(text.size());
    }

    // Where the walk stands in the output, what it expected there, and how the run ended.
    [[nodiscard]] std::string whereabouts() const
    {
        constexpr std::size_t shown_bytes = 160;
        const std::string_view output = channel_.output;
        const std::size_t place = output.size() - rest_.size();
        // What came before starts with a whole character, not in the middle of a Cyrillic letter.
        std::size_t before = place - std::min(place, shown_bytes);
        while (before < place && (static_cast<unsigned char>(output[before]) & 0xc0) == 0x80)
            ++before;
        std::string text = "at byte " + std::to_string(place) + " of " + std::to_string(output.size()) +
                           " of the output, which goes on " + as_literal(rest_.substr(0, shown_bytes)) +
                           "\nthe text expected last: " + as_literal(expected_) +
                           "\nthe output before it: " + as_literal(output.substr(before, place - before)) +
                           "\nstatus " + std::to_string(status_);
        for (const auto& report : channel_.reports)
            text += ", report " + as_literal(report);
        return text;
    }

    [[nodiscard]] int hidden_box()
    {
        expected_ = transcript::before_coin_box;
        const int namber = rest_.starts_with(transcript::before_coin_box) ? transcript::coin_box_in(rest_) : 0;
        FUZZ_CHECK(namber != 0);
        expect(transcript::hiding_line(namber));
        return namber;
    }

    // Checks one order line, "\t ['2', '3', '1']\n" with the three labels in some order, and gives
    // the position of the coin's label in it.
    [[nodiscard]] int position_in_order_line(int namber)
    {
        FUZZ_CHECK(rest_.size() >= 18);
        const std::array<int, 3> a = transcript::labels_of(rest_);
        std::array<int, 3> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        FUZZ_CHECK(sorted == std::array<int, 3>{1, 2, 3});
        expect(transcript::order_line(a));
        return a[0] == namber ? 1 : a[1] == namber ? 2 : 3;
    }

    // The line that the program read here, without its line end, or nothing at the end of the input.
    // The program must have read here, unless it had found the input at its end before.
    [[nodiscard]] std::optional<std::string> line_read()
    {
        const std::size_t place = channel_.output.size() - rest_.size();
        const auto given = channel_.given_at.find(place);
        if (given == channel_.given_at.end()) {
            FUZZ_CHECK(channel_.ended_at && *channel_.ended_at < place);
            return std::nullopt;
        }
        walked_read_places_.push_back(place);
        if (given->second.empty())
            return std::nullopt;
        std::string line = given->second;
        if (line.ends_with('\n'))
            line.pop_back();
        return line;
    }

    [[nodiscard]] std::optional<shell_game::WholeNumber> number_read()
    {
        const auto line = line_read();
        return line ? shell_game::read_whole_number(*line) : std::nullopt;
    }

    void ends_by_choice() const
    {
        FUZZ_CHECK(status_ == 0 && channel_.reports.empty());
        ends_here();
    }

    void ends_in_failure() const
    {
        FUZZ_CHECK(status_ == 1 && channel_.reports.size() == 1);
        const std::string& report = channel_.reports[0];
        FUZZ_CHECK(report.starts_with("shell_game: ") && report.find('\n') == std::string::npos);
        ends_here();
    }

    // Nothing is written after the last read, and the program read only where the dialogue waits.
    void ends_here() const
    {
        FUZZ_CHECK(rest_.empty());
        FUZZ_CHECK(walked_read_places_ == channel_.read_places);
    }

    const LineChannel& channel_;
    int status_;
    std::string_view rest_;
    std::string_view expected_;
    std::vector<std::size_t> walked_read_places_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t seed = 0;
    const std::size_t seed_size = std::min(size, sizeof seed);
    for (std::size_t k = 0; k < seed_size; ++k)
        seed |= std::uint64_t{data[k]} << (8 * k);
    const std::string_view input(reinterpret_cast<const char*>(data) + seed_size, size - seed_size);

    LineChannel channel(input);
    shell_game::RandomSource random(seed);
    const int status = shell_game::run_program(channel, random);
    // The output stops short of the dialogue, so only how the run ended is checked: with one report, of
    // the failed write, or of the failure whose report's flush it was.
    if (channel.bound_crossed) {
        FUZZ_CHECK(status == 1 && channel.reports.size() == 1 && channel.reports[0].starts_with("shell_game: "));
        return 0;
    }
    Walk(channel, status).run();
    return 0;
}
