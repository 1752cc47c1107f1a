// SPDX-License-Identifier: MIT
// Two whole games of the built program under valgrind's memcheck: no bad access, no use of unset
// memory, no leak.

#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace transcript;

[[nodiscard]] std::size_t verdicts(const std::string& output)
{
    std::size_t count = 0;
    for (const auto& verdict : {right_verdict, wrong_verdict})
        for (auto found = output.find(verdict); found != std::string::npos;
             found = output.find(verdict, found + 1))
            ++count;
    return count;
}

TEST(Memcheck, PlaysTwoGamesCleanly)
{
    Launch launch;
    // An exit status of its own, so that a finding is never taken for the program's status 1 at the end
    // of its input.
    launch.wrapper = {VALGRIND_PATH,
                      "--quiet",
                      "--error-exitcode=99",
                      "--leak-check=full",
                      "--show-leak-kinds=definite,indirect",
                      "--errors-for-leak-kinds=definite,indirect",
                      "--track-origins=yes"};
    const Outcome outcome = play("1\nпоехали\n3\n1\n\n\n0\n2\nещё\n", launch);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, report_line(input_ended));
    EXPECT_EQ(verdicts(outcome.output), 2u);
    EXPECT_TRUE(outcome.output.ends_with(rules + start_prompt));
}

}  // namespace
