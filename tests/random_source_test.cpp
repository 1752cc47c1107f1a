// SPDX-License-Identifier: MIT
// The chances, checked on a fixed seed with a chi-square test at a 0.1% level: a biased or dependent
// draw fails here every time, and a sound one never does, since the seed never changes. Then the
// seeding: asked once per run, at the first draw, and a failure to get a seed ends the run.

#include "memory_channel.h"
#include "program.h"
#include "random_source.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace {

using shell_game::RandomSource;

[[nodiscard]] double chi_square(const std::vector<long>& counts)
{
    long total = 0;
    for (long count : counts)
        total += count;
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double sum = 0;
    for (long count : counts)
        sum += (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected) / expected;
    return sum;
}

// The chi-square values that a sound draw stays below but in one case of a thousand, by degrees of
// freedom.
constexpr double below_5 = 20.52;
constexpr double below_17 = 40.79;
constexpr double below_35 = 66.62;

[[nodiscard]] int order_index(shell_game::BoxOrder order)
{
    static const std::map<std::string, int> orders = {{"\t ['1', '2', '3']\n", 0}, {"\t ['1', '3', '2']\n", 1},
                                                      {"\t ['2', '1', '3']\n", 2}, {"\t ['2', '3', '1']\n", 3},
                                                      {"\t ['3', '1', '2']\n", 4}, {"\t ['3', '2', '1']\n", 5}};
    return orders.at(std::string(order.line()));
}

[[nodiscard]] int next_order(RandomSource& random)
{
    return order_index(random.shuffle_boxes(1).front());
}

TEST(RandomSource, DrawsEveryBoxAlike)
{
    RandomSource random(2024);
    std::vector<long> counts(3);
    for (int k = 0; k < 300'000; ++k) {
        const int box = random.draw_box();
        ASSERT_TRUE(box >= 1 && box <= 3);
        ++counts[static_cast<std::size_t>(box - 1)];
    }
    EXPECT_LT(chi_square(counts), 13.82);
}

// Orders taken one at a time, as short games take them, with a coin drawn now and then between them:
// every order alike, every pair of consecutive orders alike (batch boundaries among them), and the
// order after a coin whatever the coin.
TEST(RandomSource, ShufflesToEveryOrderAlikeAndIndependently)
{
    RandomSource random(2025);
    std::vector<long> single(6), pairs(36), with_box(18);
    int previous = -1;
    for (int k = 0; k < 360'000; ++k) {
        const int box = k % 7 == 0 ? random.draw_box() : 0;
        const int order = next_order(random);
        ++single[static_cast<std::size_t>(order)];
        if (previous >= 0)
            ++pairs[static_cast<std::size_t>(previous * 6 + order)];
        if (box > 0)
            ++with_box[static_cast<std::size_t>((box - 1) * 6 + order)];
        previous = order;
    }
    EXPECT_LT(chi_square(single), below_5);
    EXPECT_LT(chi_square(pairs), below_35);
    EXPECT_LT(chi_square(with_box), below_17);
}

// Orders taken a whole batch at a time, as a huge game takes them: alike at every place within a
// batch, so that a bias at one place cannot hide among the others, and alike across the boundary from
// the last order of one batch to the first of the next.
TEST(RandomSource, ShufflesAlikeAtEveryPlaceOfABatch)
{
    RandomSource random(2026);
    std::vector<std::vector<long>> at_place(RandomSource::orders_per_batch, std::vector<long>(6));
    std::vector<long> pooled(6), across(36);
    int last_of_batch = -1;
    for (int batch = 0; batch < 40'000; ++batch) {
        const auto orders = random.shuffle_boxes(RandomSource::orders_per_batch);
        ASSERT_FALSE(orders.empty());
        for (std::size_t place = 0; place < orders.size(); ++place) {
            const int order = order_index(orders[place]);
            ++at_place[place][static_cast<std::size_t>(order)];
            ++pooled[static_cast<std::size_t>(order)];
        }
        if (last_of_batch >= 0)
            ++across[static_cast<std::size_t>(last_of_batch * 6 + order_index(orders.front()))];
        last_of_batch = order_index(orders.back());
    }
    EXPECT_LT(chi_square(pooled), below_5);
    EXPECT_LT(chi_square(across), below_35);
    // The last places of a batch are filled only when few pieces were passed over, so they are counted
    // less often; every place still gets thousands.
    for (std::size_t place = 0; place < at_place.size(); ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        EXPECT_LT(chi_square(at_place[place]), below_5);
    }
}

int seeds_given = 0;

int counting_seed(std::uint64_t& seed)
{
    ++seeds_given;
    seed = 42;
    return 0;
}

int failing_seed(std::uint64_t& /*seed*/)
{
    return ENOSYS;
}

TEST(RandomSource, TakesOneSeedAtTheFirstDrawAndNoMore)
{
    seeds_given = 0;
    RandomSource random(counting_seed);
    EXPECT_EQ(seeds_given, 0);
    static_cast<void>(random.draw_box());
    EXPECT_EQ(seeds_given, 1);
    for (int k = 0; k < 100'000; ++k) {
        static_cast<void>(random.draw_box());
        static_cast<void>(random.shuffle_boxes(k % 200 + 1));
    }
    EXPECT_EQ(seeds_given, 1);
}

TEST(RandomSource, AFailedSeedEndsTheRunWhereTheCoinIsDrawn)
{
    MemoryChannel channel("1\n\n3\n1\n\n");
    RandomSource random(failing_seed);
    EXPECT_EQ(shell_game::run_program(channel, random), 1);
    EXPECT_EQ(channel.output,
              transcript::startup_screen + transcript::menu_prompt + transcript::rules + transcript::start_prompt);
    EXPECT_EQ(channel.reports, std::vector<std::string>{
                                   "shell_game: не удалось получить случайное зерно: Function not implemented"});
}

// 0 is a test seed like any other, never taken for a missing source of seeds.
TEST(RandomSource, TakesZeroAsATestSeed)
{
    RandomSource zero(0);
    RandomSource same(std::uint64_t{0});
    for (int k = 0; k < 1000; ++k)
        EXPECT_EQ(next_order(zero), next_order(same));
}

TEST(RandomSource, ARunThatLeavesAtTheMenuNeedsNoSeed)
{
    MemoryChannel channel("2\n");
    RandomSource random(failing_seed);
    EXPECT_EQ(shell_game::run_program(channel, random), 0);
    EXPECT_TRUE(channel.reports.empty());
}

}  // namespace
