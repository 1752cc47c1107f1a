// SPDX-License-Identifier: MIT
// The built program takes a new seed in every run: a fixed seed, a seed never taken, or a coin drawn
// before the engine is seeded all make runs alike.

#include "player.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// What a run of one game of twenty shuffles shows of its draws: the coin's box, then the orders.
[[nodiscard]] std::string draws_of_one_run()
{
    const Outcome outcome = play("1\n\n20\n1\n");
    const int coin = transcript::coin_box_in(outcome.output);
    const std::size_t orders = outcome.output.find(transcript::shuffle_prompt);
    const std::size_t closed = outcome.output.find(transcript::closed_boxes);
    if (coin == 0 || orders == std::string::npos || closed == std::string::npos)
        return "no game in: " + outcome.output;
    const std::size_t first_order = orders + transcript::shuffle_prompt.size();
    return std::to_string(coin) + outcome.output.substr(first_order, closed - first_order);
}

// Sixty runs. Each shows one of 3 * 6^20 draws alike, so two runs alike by chance come about once in
// 10^12 tries; and the first coin misses one of the three boxes in all of them about once in 10^10.
TEST(Seeding, EveryRunDrawsAfreshFromItsFirstCoin)
{
    std::set<std::string> runs;
    std::set<char> coins;
    for (int run = 0; run < 60; ++run) {
        const std::string draws = draws_of_one_run();
        ASSERT_EQ(draws.size(), 1 + 20 * transcript::order_line({1, 2, 3}).size()) << draws;
        runs.insert(draws);
        coins.insert(draws[0]);
    }
    EXPECT_EQ(runs.size(), 60u);
    EXPECT_EQ(coins, (std::set<char>{'1', '2', '3'}));
}

}  // namespace
