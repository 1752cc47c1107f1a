// SPDX-License-Identifier: MIT
// The built program's write calls, counted by strace: big output goes out in few of them.

#include "traced.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace transcript;

struct Calls {
    std::size_t writes = 0;  // to standard output
    std::size_t reads = 0;   // of standard input
};

// Runs the program on the input under strace and counts its calls.
[[nodiscard]] Calls calls_for(const std::string& input, Outcome& outcome)
{
    Calls calls;
    for (const std::string& line : traced_calls(input, {}, outcome)) {
        calls.writes += line.starts_with("write(1,") ? 1 : 0;
        calls.reads += line.starts_with("read(0,") ? 1 : 0;
    }
    return calls;
}

// The buffer of 64 KiB is written when the next text does not fit in it, so each write but those before
// a read carries 64 KiB less at most one text, and none of the program's texts is near 256 bytes long.
// Every read may first write what it has to show.
TEST(WriteCalls, AreOnePer64KiBAndOnePerRead)
{
    std::string games = "1\n";
    for (int k = 0; k < 10'000; ++k)
        games += "\n1\n1\n\n";
    for (const std::string& input : {std::string("1\n\n1000000\n1\n\n"), games}) {
        SCOPED_TRACE(input.size());
        Outcome outcome;
        const Calls calls = calls_for(input, outcome);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errors, report_line(input_ended));
        EXPECT_TRUE(outcome.output.ends_with(rules + start_prompt));
        constexpr std::size_t least_full = (64u << 10) - 256;
        EXPECT_GT(calls.reads, 0u);
        EXPECT_LE(calls.writes, (outcome.output.size() + least_full - 1) / least_full + calls.reads)
            << outcome.output.size() << " bytes, " << calls.reads << " reads";
    }
}

// A report is one write, so that nothing can come between it and its line end.
TEST(WriteCalls, MakeAReportOneWrite)
{
    Outcome outcome;
    const auto calls = traced_calls("x\n", {}, outcome);
    EXPECT_EQ(outcome.errors, report_line(not_a_number + "«x»"));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.starts_with("write(2,"); }),
              1);
}

}  // namespace
