// SPDX-License-Identifier: MIT
// The built program when memory runs out at any allocation of a short run, start-up and the report
// included: it ends with the report and status 1, or as if nothing had failed, and never aborts.

#include "build_kind.h"
#include "locales.h"
#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using namespace transcript;

struct ShortRun {
    std::string locale;
    std::string codeset;
    std::string input;
    int status;
    std::string output_ends_with;  // in UTF-8, as are the errors
    std::string errors;
};

class FailingShim {
public:
    FailingShim()
    {
        std::string name = (std::filesystem::temp_directory_path() / "shell_game_allocations.XXXXXX").string();
        const int file = mkstemp(name.data());
        if (file < 0)
            throw std::runtime_error("mkstemp failed");
        close(file);
        count_file_ = name;
    }
    ~FailingShim() { std::filesystem::remove(count_file_); }
    FailingShim(const FailingShim&) = delete;
    FailingShim& operator=(const FailingShim&) = delete;

    // The run with the allocations that failing names failed, as failing_allocation.cpp reads them ("0"
    // for none); count() then tells how many it made.
    [[nodiscard]] Outcome play(const ShortRun& run, const std::string& failing) const
    {
        Launch launch;
        launch.environment = {"LD_PRELOAD=" FAILING_ALLOCATION_PATH, "SHELL_GAME_ALLOCATION_COUNT=" + count_file_,
                              "SHELL_GAME_FAILING_ALLOCATION=" + failing, "LC_ALL=" + run.locale};
        if (run.codeset != "UTF-8")
            launch.environment.push_back("LOCPATH=" + locales().path_with(run.locale));
        return ::play(run.input, launch);
    }
    [[nodiscard]] unsigned long count() const
    {
        unsigned long allocations = 0;
        std::ifstream(count_file_) >> allocations;
        return allocations;
    }

private:
    std::string count_file_;
};

TEST(AllocationFailing, EndsWithTheReportOrAsIfNothingFailed)
{
    if (build_kind::address_sanitizer)
        GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's, which the shim wraps";
    if (build_kind::emulated)
        GTEST_SKIP() << "qemu-user would load the shim, built for the target, into itself";
    const std::string ended = report_line(input_ended);
    const std::string no_x = report_line(not_a_number + "«x»");
    const ShortRun runs[] = {
        {"C.UTF-8", "UTF-8", "2\n", 0, startup_screen + menu_prompt, ""},
        {"C.UTF-8", "UTF-8", "1\n\n3\n1\n\n", 1, rules + start_prompt, ended},
        {"C.UTF-8", "UTF-8", "x\n", 1, startup_screen + menu_prompt, no_x},
        {"ru_RU.KOI8-R", "KOI8-R", "2\n", 0, startup_screen + menu_prompt, ""},
        {"ru_RU.KOI8-R", "KOI8-R", "1\n\n3\nx\n", 1, closed_boxes + question, no_x},
    };
    const std::string memory_ran_out = report_line(out_of_memory);
    const FailingShim shim;
    for (const ShortRun& run : runs) {
        SCOPED_TRACE(run.locale + ", input " + testing::PrintToString(run.input));
        const Outcome whole = shim.play(run, "0");
        const unsigned long allocations = shim.count();
        ASSERT_EQ(whole.status, run.status) << whole.errors;
        ASSERT_GT(allocations, 0u) << "the shim was not loaded";
        // The C library reports some failures of its own allocations in setlocale and iconv_open as a
        // locale or a conversion that it lacks, and the program then takes UTF-8 as for any such locale.
        const auto as_if_nothing_failed = [&](const Outcome& outcome) {
            return std::ranges::any_of(
                std::array{run.codeset, std::string("UTF-8")}, [&](const std::string& codeset) {
                    return outcome.status == run.status && outcome.errors == converted(run.errors, codeset) &&
                           outcome.output.ends_with(converted(run.output_ends_with, codeset));
                });
        };
        ASSERT_TRUE(as_if_nothing_failed(whole)) << whole.output;
        const auto ends_well = [&](const Outcome& outcome) {
            const bool reported =
                outcome.status == 1 &&
                (outcome.errors == converted(memory_ran_out, run.codeset) || outcome.errors == memory_ran_out);
            return reported || as_if_nothing_failed(outcome);
        };
        for (unsigned long failing = 1; failing <= allocations; ++failing) {
            const std::string number = std::to_string(failing);
            SCOPED_TRACE("allocation " + number + " of " + std::to_string(allocations));
            // Each allocation alone, then with every one after it.
            const Outcome alone = shim.play(run, number);
            EXPECT_TRUE(ends_well(alone)) << "status " << alone.status << ", errors " << alone.errors;
            const Outcome and_on = shim.play(run, number + "+");
            EXPECT_TRUE(ends_well(and_on)) << "and on: status " << and_on.status << ", errors " << and_on.errors;
            // The first two allocations are the C++ runtime's reserve for exceptions and the run's own,
            // so that with either failed too, an exception may find no memory, or the run none to give
            // back; and with the runtime's missing in a heap at its limit, where memory freed can be had
            // again, the exception takes what the run gave back. What the game wrote still comes out, as
            // it does with the reserves there (as many lines, since the coin and the orders are drawn
            // anew), and only the report may differ.
            const std::pair<std::string, const Outcome&> without_a_reserve[] = {
                {"1," + number, alone}, {"2," + number, alone}, {"1," + number + "~", and_on}};
            for (const auto& [failing_too, with_reserves] : without_a_reserve) {
                if (failing <= static_cast<unsigned long>(failing_too[0] - '0'))
                    continue;
                const Outcome outcome = shim.play(run, failing_too);
                EXPECT_TRUE(ends_well(outcome))
                    << failing_too << ": status " << outcome.status << ", errors " << outcome.errors;
                EXPECT_EQ(std::ranges::count(outcome.output, '\n'), std::ranges::count(with_reserves.output, '\n'))
                    << failing_too;
            }
        }
    }
}

// A process that starts with no memory at all: the C++ runtime's own reserve for exceptions is missing
// too, so only a run that needs none can report.
TEST(AllocationFailing, EndsWithTheReportWhenNoAllocationSucceeds)
{
    if (build_kind::address_sanitizer)
        GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's, which the shim wraps";
    if (build_kind::emulated)
        GTEST_SKIP() << "qemu-user would load the shim, built for the target, into itself";
    const std::string memory_ran_out = report_line(out_of_memory);
    const FailingShim shim;
    for (const auto& [locale, codeset] : {std::pair{"C.UTF-8", "UTF-8"}, std::pair{"ru_RU.KOI8-R", "KOI8-R"}}) {
        for (const char* input : {"2\n", "1\n\n3\n1\n\n"}) {
            SCOPED_TRACE(std::string(locale) + ", input " + testing::PrintToString(input));
            const Outcome outcome = shim.play({locale, codeset, input, 1, "", ""}, "1+");
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.output, "");
            // The locale's conversion needs memory to be set up, so the report is UTF-8, as the run is.
            EXPECT_EQ(outcome.errors, memory_ran_out);
        }
    }
}

}  // namespace
