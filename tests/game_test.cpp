// Whole runs in memory with a seeded engine: a twin engine with the same seed tells in advance where
// the coin is and how the boxes will stand, so each test can answer right or wrong on purpose.

#include "memory_channel.h"
#include "program.h"
#include "random_source.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using shell_game::RandomSource;

struct Draws {
    int namber = 0;
    std::vector<std::array<int, 3>> orders;

    int last_position() const
    {
        if (orders.empty())
            return namber;
        const auto& last = orders.back();
        return last[0] == namber ? 1 : last[1] == namber ? 2 : 3;
    }
};

Draws draw_like_the_game(RandomSource& twin, int shuffles)
{
    Draws draws;
    draws.namber = twin.draw_box();
    for (int c = 0; c < shuffles; ++c) {
        const std::string_view line = twin.shuffle_boxes().line();
        draws.orders.push_back({line[4] - '0', line[9] - '0', line[14] - '0'});
    }
    return draws;
}

std::string game_text(const Draws& draws, bool right)
{
    std::string text = transcript::game_opening(draws.namber);
    for (const auto& order : draws.orders)
        text += transcript::order_line(order);
    return text + transcript::closed_boxes + transcript::question +
           (right ? transcript::right_verdict : transcript::wrong_verdict);
}

int other_position(int position)
{
    return position % 3 + 1;
}

TEST(Game, PlaysGameAfterGameByTheRules)
{
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource twin(seed);
        const Draws first = draw_like_the_game(twin, 3);
        const Draws second = draw_like_the_game(twin, 1);
        const std::string input = "1\nanything\n3\n +0" + std::to_string(first.last_position()) + " \n\n" +
                                  "\n1\n" + std::to_string(other_position(second.last_position())) +
                                  "\nclosing\n";

        MemoryChannel channel(input, 5);
        RandomSource random(seed);
        EXPECT_EQ(shell_game::run_program(channel, random), 1);
        EXPECT_EQ(channel.output, transcript::startup_screen + transcript::menu_prompt + game_text(first, true) +
                                      game_text(second, false) + transcript::rules + transcript::start_prompt);
        EXPECT_EQ(channel.reports, std::vector<std::string>{"shell_game: ввод закончился"});
    }
}

TEST(Game, WithoutShufflesTheCoinsBoxStandsAtItsOwnNumber)
{
    for (const char* sh : {"0", "-1", "-0", "-100000000000000000000000000000"}) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(std::string(sh) + (right ? " right" : " wrong"));
            RandomSource twin(7);
            const Draws draws = draw_like_the_game(twin, 0);
            const int guess = right ? draws.namber : other_position(draws.namber);
            MemoryChannel channel("1\n\n" + std::string(sh) + "\n" + std::to_string(guess) + "\n\n");
            RandomSource random(7);
            shell_game::run_program(channel, random);
            EXPECT_EQ(channel.output, transcript::startup_screen + transcript::menu_prompt +
                                          game_text(draws, right) + transcript::rules +
                                          transcript::start_prompt);
        }
    }
}

TEST(Game, EveryOtherWholeNumberIsAWrongGuess)
{
    for (const char* guess : {"0", "4", "-1", "-0", "-2", "1000000000000000000000000000000000000001"}) {
        SCOPED_TRACE(guess);
        RandomSource twin(11);
        const Draws draws = draw_like_the_game(twin, 2);
        MemoryChannel channel("1\n\n2\n" + std::string(guess) + "\n\n");
        RandomSource random(11);
        shell_game::run_program(channel, random);
        EXPECT_TRUE(channel.output.ends_with(game_text(draws, false) + transcript::rules + transcript::start_prompt));
    }
}

TEST(Menu, AsksAgainForANumberThatIsNoChoice)
{
    MemoryChannel channel("3\n0\n-1\n99999999999999999999999999\n 02 \n");
    RandomSource random(1);
    EXPECT_EQ(shell_game::run_program(channel, random), 0);
    std::string expected = transcript::startup_screen + transcript::menu_prompt;
    for (int k = 0; k < 4; ++k)
        expected += transcript::no_such_choice + transcript::menu_prompt;
    EXPECT_EQ(channel.output, expected);
    EXPECT_TRUE(channel.reports.empty());
}

TEST(Game, ALineThatIsNoNumberEndsTheRunRightThere)
{
    MemoryChannel channel("1\n\n\x1b[2J\n1\n\n");
    RandomSource random(1);
    EXPECT_EQ(shell_game::run_program(channel, random), 1);
    EXPECT_TRUE(channel.output.ends_with(transcript::shuffle_prompt));
    EXPECT_EQ(channel.reports, std::vector<std::string>{"shell_game: ожидалось целое число, а введено «\\x1b[2J»"});
}

}  // namespace
