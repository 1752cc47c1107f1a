// SPDX-License-Identifier: MIT
// The chances, checked as a statistician would: many checks of one long run and of the first draws of
// many runs, each a chi-square or a normal test, and all of them held to a level corrected for how many
// there are, so that a fair engine fails the whole test less than once in a million seeds. Then the
// seeding: asked once per run, at the first draw, and a seed that does not come ends the run.

#include "memory_channel.h"
#include "program.h"
#include "random_source.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using shell_game::RandomSource;

// The chance that a fair engine fails any check, bounded by the sum of each check's chance (Bonferroni).
// It holds as far as the chi-square and normal laws hold for the counts, which are in the thousands.
constexpr double false_alarm = 1e-6;

// The chance that a chi-square value with the given degrees of freedom is reached or passed: the upper
// regularized gamma function Q(degrees / 2, value / 2), by its series below the mean and by Lentz's
// continued fraction above it, as Numerical Recipes gives them.
[[nodiscard]] double chi_square_tail(double degrees, double value)
{
    const double shape = degrees / 2, half = value / 2;
    const double scale = std::exp(-half + shape * std::log(half) - std::lgamma(shape));
    if (half < shape + 1) {
        double term = 1 / shape, sum = term;
        for (int step = 1; step < 10'000 && term > sum * 1e-16; ++step)
            sum += term *= half / (shape + step);
        return 1 - sum * scale;
    }
    constexpr double tiny = 1e-300;
    double denominator = half + 1 - shape, upper = 1 / tiny, lower = 1 / denominator, fraction = lower;
    for (int step = 1; step < 10'000; ++step) {
        const double numerator = -step * (step - shape);
        denominator += 2;
        lower = numerator * lower + denominator;
        lower = std::fabs(lower) < tiny ? tiny : lower;
        upper = denominator + numerator / upper;
        upper = std::fabs(upper) < tiny ? tiny : upper;
        lower = 1 / lower;
        fraction *= lower * upper;
        if (std::fabs(lower * upper - 1) < 1e-16)
            break;
    }
    return scale * fraction;
}

// Every check's p-value, judged at once against the level that their number leaves each (Bonferroni).
class Checks {
public:
    // Counts that a fair engine spreads evenly over their cells.
    void even(const std::string& name, const std::vector<long>& counts)
    {
        double total = 0;
        for (const long count : counts)
            total += static_cast<double>(count);
        const double expected = total / static_cast<double>(counts.size());
        double sum = 0;
        for (const long count : counts)
            sum += (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected) / expected;
        add(name, chi_square_tail(static_cast<double>(counts.size() - 1), sum));
    }
    // Of tries, how many a fair engine makes hit with the chance given, the hits pairwise independent:
    // a normal test, both ways.
    void hits(const std::string& name, long hits, long tries, double chance)
    {
        const double mean = static_cast<double>(tries) * chance;
        const double deviation = (static_cast<double>(hits) - mean) / std::sqrt(mean * (1 - chance));
        add(name, std::erfc(std::fabs(deviation) / std::sqrt(2.0)));
    }
    void expect_all_pass() const
    {
        const double level = false_alarm / static_cast<double>(p_values_.size());
        for (const auto& [name, p_value] : p_values_)
            EXPECT_GE(p_value, level) << name << " of " << p_values_.size() << " checks";
    }

private:
    void add(const std::string& name, double p_value) { p_values_.emplace_back(name, p_value); }
    std::vector<std::pair<std::string, double>> p_values_;
};

// An order as its number 0 to 5, told by where its line stands among the six.
[[nodiscard]] int order_index(shell_game::BoxOrder order)
{
    namespace box_orders = shell_game::box_orders;
    return static_cast<int>(static_cast<std::size_t>(order.line().data() - box_orders::records.data()) /
                            box_orders::record_size);
}

// The seed of the test's engines: 0, or the one given by --gtest_random_seed, so that a run of the test
// over many seeds needs no change to it.
[[nodiscard]] std::uint64_t test_seed()
{
    return static_cast<std::uint64_t>(GTEST_FLAG_GET(random_seed));
}

// The orders of one long run, drawn a batch at a time. Every batch holds whole pieces of four orders,
// so the orders at 4k to 4k + 3 share a piece of a draw.
void check_one_long_run(Checks& checks, std::size_t batches)
{
    RandomSource random(test_seed());
    // Through pointers, since a debugging build calls a function for every subscript of a vector, and
    // the loops below look at hundreds of millions of orders.
    std::vector<std::uint8_t> orders(batches * RandomSource::orders_per_batch);
    std::uint8_t* const order = orders.data();
    std::vector<long> at_place(RandomSource::orders_per_batch * 6), across_batches(36);
    std::size_t size = 0;
    for (std::size_t batch = 0; batch < batches; ++batch) {
        const auto drawn = random.shuffle_boxes(RandomSource::orders_per_batch);
        if (size > 0)
            ++across_batches[order[size - 1] * 6u + static_cast<unsigned>(order_index(drawn.front()))];
        for (std::size_t place = 0; place < drawn.size(); ++place, ++size) {
            order[size] = static_cast<std::uint8_t>(order_index(drawn[place]));
            ++at_place[place * 6 + order[size]];
        }
    }
    // Tuples that do not overlap, at each offset from the pieces: within a piece and across two.
    const auto tuples = [&](std::size_t length, std::size_t offset) {
        std::vector<long> counts(static_cast<std::size_t>(std::pow(6, length)));
        long* const count = counts.data();
        for (std::size_t start = offset; start + length <= size; start += 4) {
            std::size_t cell = 0;
            for (std::size_t k = 0; k < length; ++k)
                cell = cell * 6 + order[start + k];
            ++count[cell];
        }
        return counts;
    };
    checks.even("every order", tuples(1, 0));
    for (std::size_t offset = 0; offset < 4; ++offset) {
        checks.even("pairs at " + std::to_string(offset) + " of a piece", tuples(2, offset));
        checks.even("fours from " + std::to_string(offset) + " of a piece", tuples(4, offset));
    }
    checks.even("the last order of a batch and the first of the next", across_batches);
    for (std::size_t place = 0; place < RandomSource::orders_per_batch; ++place)
        checks.even("place " + std::to_string(place) + " of a batch",
                    {at_place.begin() + static_cast<std::ptrdiff_t>(place * 6),
                     at_place.begin() + static_cast<std::ptrdiff_t>(place * 6 + 6)});
    // The same order again at each distance up to past a batch, over the run's first million orders.
    const std::size_t span = std::min<std::size_t>(size, 1'000'000);
    for (std::size_t distance = 1; distance <= RandomSource::orders_per_batch + 8; ++distance) {
        long same = 0;
        for (std::size_t k = 0; k + distance < span; ++k)
            same += order[k] == order[k + distance] ? 1 : 0;
        checks.hits("the same order " + std::to_string(distance) + " later", same,
                    static_cast<long>(span - distance), 1.0 / 6);
    }
}

// The first draws of many runs, each seeded afresh as a run is: the coin first, then the orders.
void check_the_start_of_many_runs(Checks& checks, std::uint64_t runs)
{
    constexpr std::size_t first = 40;
    std::vector<long> coins(3), coin_then_order(18);
    std::vector<std::vector<long>> at_place(first, std::vector<long>(6));
    std::vector<long> same_later(first + 1);
    for (std::uint64_t run = 0; run < runs; ++run) {
        RandomSource random((test_seed() << 32) + run);
        const int coin = random.draw_box();
        std::vector<int> orders;
        while (orders.size() < 2 * first)
            for (const auto order : random.shuffle_boxes(2 * first - orders.size()))
                orders.push_back(order_index(order));
        ++coins[static_cast<std::size_t>(coin - 1)];
        ++coin_then_order[static_cast<std::size_t>((coin - 1) * 6 + orders[0])];
        for (std::size_t place = 0; place < first; ++place) {
            ++at_place[place][static_cast<std::size_t>(orders[place])];
            for (std::size_t distance = 1; distance <= first; ++distance)
                same_later[distance] += orders[place] == orders[place + distance] ? 1 : 0;
        }
    }
    checks.even("the first coin of a run", coins);
    checks.even("the first coin and the order after it", coin_then_order);
    for (std::size_t place = 0; place < first; ++place)
        checks.even("order " + std::to_string(place) + " of a run", at_place[place]);
    for (std::size_t distance = 1; distance <= first; ++distance)
        checks.hits("an early order again " + std::to_string(distance) + " later", same_later[distance],
                    static_cast<long>(runs * first), 1.0 / 6);
}

TEST(RandomSource, IsFair)
{
    Checks checks;
    check_one_long_run(checks, 280'000);
    check_the_start_of_many_runs(checks, 20'000);
    checks.expect_all_pass();
}

int seeds_given = 0;

int counting_seed(std::uint64_t& seed)
{
    ++seeds_given;
    seed = 42;
    return 0;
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

int times_asked = 0;

// The system's randomness as it may answer: short, refused, or interrupted once before it answers.
long short_answer(void* buffer, std::size_t size)
{
    ++times_asked;
    std::memset(buffer, 7, size / 2);
    return static_cast<long>(size / 2);
}

long refusal(void* /*buffer*/, std::size_t /*size*/)
{
    ++times_asked;
    errno = EPERM;
    return -1;
}

long interrupted_once(void* buffer, std::size_t size)
{
    if (++times_asked == 1) {
        errno = EINTR;
        return -1;
    }
    std::memset(buffer, 7, size);
    return static_cast<long>(size);
}

int short_seed(std::uint64_t& seed)
{
    return shell_game::seed_from(short_answer, seed);
}

int refused_seed(std::uint64_t& seed)
{
    return shell_game::seed_from(refusal, seed);
}

int seed_interrupted_once(std::uint64_t& seed)
{
    return shell_game::seed_from(interrupted_once, seed);
}

// Through the seed's seam, with each of the answers above: a seed that does not come whole ends the run
// where the coin is drawn, with the reason; an interrupt is only a reason to ask again.
TEST(RandomSource, TakesOnlyAWholeSeed)
{
    struct Case {
        const char* name;
        shell_game::SeedSource& source;
        int times_asked;
        std::string report;
    };
    const std::string seed_refused = transcript::reported(transcript::no_seed);
    const Case cases[] = {
        {"short", short_seed, 1, seed_refused + "Input/output error"},
        {"refused", refused_seed, 1, seed_refused + "Operation not permitted"},
        {"interrupted", seed_interrupted_once, 2, transcript::reported(transcript::input_ended)},
    };
    const std::string opening =
        transcript::startup_screen + transcript::menu_prompt + transcript::rules + transcript::start_prompt;
    for (const auto& [name, source, asked, report] : cases) {
        SCOPED_TRACE(name);
        times_asked = 0;
        MemoryChannel channel("1\n\n0\n1\n");
        RandomSource random(source);
        EXPECT_EQ(shell_game::run_program(channel, random), 1);
        EXPECT_EQ(times_asked, asked);
        EXPECT_EQ(channel.reports, std::vector<std::string>{report});
        // A game is played only with a seed.
        EXPECT_EQ(channel.output == opening, asked == 1) << channel.output;
    }
}

// 0 is a test seed like any other, never taken for a missing source of seeds.
TEST(RandomSource, TakesZeroAsATestSeed)
{
    RandomSource zero(0);
    RandomSource same(std::uint64_t{0});
    for (int k = 0; k < 1000; ++k)
        EXPECT_EQ(order_index(zero.shuffle_boxes(1).front()), order_index(same.shuffle_boxes(1).front()));
}

TEST(RandomSource, ARunThatLeavesAtTheMenuNeedsNoSeed)
{
    MemoryChannel channel("2\n");
    RandomSource random(refused_seed);
    EXPECT_EQ(shell_game::run_program(channel, random), 0);
    EXPECT_TRUE(channel.reports.empty());
}

}  // namespace
