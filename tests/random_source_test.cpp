// SPDX-License-Identifier: MIT
// The chances, checked on a fixed seed with a chi-square test at a 0.1% level: a biased or dependent
// draw fails here every time, and a sound one never does, since the seed never changes.

#include "random_source.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using shell_game::RandomSource;

double chi_square(const std::vector<long>& counts)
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

int order_index(shell_game::BoxOrder order)
{
    static const std::map<std::string, int> orders = {
        {"\t ['1', '2', '3']\n", 0}, {"\t ['1', '3', '2']\n", 1}, {"\t ['2', '1', '3']\n", 2},
        {"\t ['2', '3', '1']\n", 3}, {"\t ['3', '1', '2']\n", 4}, {"\t ['3', '2', '1']\n", 5}};
    return orders.at(std::string(order.line()));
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

TEST(RandomSource, ShufflesToEveryOrderAlikeAndIndependently)
{
    RandomSource random(2025);
    std::vector<long> single(6), pairs(36), with_box(18);
    int previous = -1;
    for (int k = 0; k < 360'000; ++k) {
        const int box = k % 7 == 0 ? random.draw_box() : 0;
        const int order = order_index(random.shuffle_boxes());
        ++single[static_cast<std::size_t>(order)];
        if (previous >= 0)
            ++pairs[static_cast<std::size_t>(previous * 6 + order)];
        if (box > 0)
            ++with_box[static_cast<std::size_t>((box - 1) * 6 + order)];
        previous = order;
    }
    EXPECT_LT(chi_square(single), 20.52);
    EXPECT_LT(chi_square(pairs), 66.62);
    EXPECT_LT(chi_square(with_box), 40.79);
}

}  // namespace
