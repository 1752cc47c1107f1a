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

    // The run with its allocation number failing failed, 0 for none, and with every one after it too
    // where failing_after; count() then tells how many it made.
    [[nodiscard]] Outcome play(const ShortRun& run, unsigned long failing, bool failing_after = false) const
    {
        Launch launch;
        launch.environment = {"LD_PRELOAD=" FAILING_ALLOCATION_PATH, "SHELL_GAME_ALLOCATION_COUNT=" + count_file_,
                              "SHELL_GAME_FAILING_ALLOCATION=" + std::to_string(failing) +
                                  (failing_after ? "+" : ""),
                              "LC_ALL=" + run.locale};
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
        const Outcome whole = shim.play(run, 0);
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
        for (unsigned long failing = 1; failing <= 2 * allocations; ++failing) {
            // Each allocation alone, then each with every one after it.
            const unsigned long first = (failing - 1) % allocations + 1;
            const bool failing_after = failing > allocations;
            SCOPED_TRACE("allocation " + std::to_string(first) + (failing_after ? " and on" : "") + " of " +
                         std::to_string(allocations));
            const Outcome outcome = shim.play(run, first, failing_after);
            const bool reported =
                outcome.status == 1 &&
                (outcome.errors == converted(memory_ran_out, run.codeset) || outcome.errors == memory_ran_out);
            EXPECT_TRUE(reported || as_if_nothing_failed(outcome))
                << "status " << outcome.status << ", errors " << outcome.errors;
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
            const Outcome outcome = shim.play({locale, codeset, input, 1, "", ""}, 1, true);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.output, "");
            // The locale's conversion needs memory to be set up, so the report is UTF-8, as the run is.
            EXPECT_EQ(outcome.errors, memory_ran_out);
        }
    }
}

}  // namespace
