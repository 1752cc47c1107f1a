// SPDX-License-Identifier: MIT
// Whole runs in memory with a seeded engine: a twin engine with the same seed tells in advance where
// the coin is and how the boxes will stand, so each test can answer right or wrong on purpose.

#include "expectations.h"
#include "memory_channel.h"
#include "program.h"
#include "random_source.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using expectations::ends_with;
using expectations::same_text;
using shell_game::RandomSource;
using transcript::Game;
using transcript::other_position;

[[nodiscard]] Game draw_like_the_game(RandomSource& twin, int shuffles)
{
    Game draws;
    draws.namber = twin.draw_box();
    for (int c = 0; c < shuffles; ++c) {
        draws.orders.push_back(transcript::labels_of(twin.shuffle_boxes(1).front().line()));
    }
    return draws;
}

TEST(Game, PlaysGameAfterGameByTheRules)
{
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSource twin(seed);
        const Game first = draw_like_the_game(twin, 3);
        const Game second = draw_like_the_game(twin, 1);
        const std::string input = "1\nanything\n3\n +0" + std::to_string(first.coin_position()) + " \n\n" +
                                  "\n1\n" + std::to_string(other_position(second.coin_position())) + "\nclosing\n";

        MemoryChannel channel(input, 5);
        RandomSource random(seed);
        ASSERT_EQ(shell_game::run_program(channel, random), 1);
        // The first seed that fails ends the test, with the first line that differs.
        ASSERT_TRUE(same_text(channel.output, transcript::startup_screen + transcript::menu_prompt +
                                                  first.text(true) + second.text(false) + transcript::rules +
                                                  transcript::start_prompt));
        ASSERT_EQ(channel.reports, std::vector<std::string>{transcript::reported(transcript::input_ended)});
    }
}

// Shuffle counts around the size of a batch of orders, and one whose lines run past the console's
// buffer: every line as the twin draws it, in order, the last one deciding the verdict.
TEST(Game, ShowsEveryShuffleAcrossBatchesAndBuffers)
{
    for (const int shuffles : {119, 120, 121, 241, 5000}) {
        SCOPED_TRACE(shuffles);
        RandomSource twin(3);
        const Game first = draw_like_the_game(twin, shuffles);
        const Game second = draw_like_the_game(twin, 7);
        MemoryChannel channel("1\n\n" + std::to_string(shuffles) + "\n" + std::to_string(first.coin_position()) +
                              "\n\n\n7\n" + std::to_string(second.coin_position()) + "\n\n");
        RandomSource random(3);
        ASSERT_EQ(shell_game::run_program(channel, random), 1);
        ASSERT_TRUE(same_text(channel.output, transcript::startup_screen + transcript::menu_prompt +
                                                  first.text(true) + second.text(true) + transcript::rules +
                                                  transcript::start_prompt));
    }
}

TEST(Game, WithoutShufflesTheCoinsBoxStandsAtItsOwnNumber)
{
    for (const char* sh : {"0", "-1", "-0", "-100000000000000000000000000000"}) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(std::string(sh) + (right ? " right" : " wrong"));
            RandomSource twin(7);
            const Game draws = draw_like_the_game(twin, 0);
            const int guess = right ? draws.namber : other_position(draws.namber);
            MemoryChannel channel("1\n\n" + std::string(sh) + "\n" + std::to_string(guess) + "\n\n");
            RandomSource random(7);
            ASSERT_EQ(shell_game::run_program(channel, random), 1);
            ASSERT_TRUE(same_text(channel.output, transcript::startup_screen + transcript::menu_prompt +
                                                      draws.text(right) + transcript::rules +
                                                      transcript::start_prompt));
        }
    }
}

TEST(Game, EveryOtherWholeNumberIsAWrongGuess)
{
    for (const char* guess : {"0", "4", "-1", "-0", "-2", "1000000000000000000000000000000000000001"}) {
        SCOPED_TRACE(guess);
        RandomSource twin(11);
        const Game draws = draw_like_the_game(twin, 2);
        MemoryChannel channel("1\n\n2\n" + std::string(guess) + "\n\n");
        RandomSource random(11);
        ASSERT_EQ(shell_game::run_program(channel, random), 1);
        ASSERT_TRUE(ends_with(channel.output, draws.text(false) + transcript::rules + transcript::start_prompt));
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
    EXPECT_TRUE(same_text(channel.output, expected));
    EXPECT_TRUE(channel.reports.empty());
}

TEST(Game, ALineThatIsNoNumberEndsTheRunRightThere)
{
    MemoryChannel channel("1\n\n\x1b[2J\n1\n\n");
    RandomSource random(1);
    EXPECT_EQ(shell_game::run_program(channel, random), 1);
    EXPECT_TRUE(ends_with(channel.output, transcript::shuffle_prompt));
    EXPECT_EQ(channel.reports,
              std::vector<std::string>{transcript::reported(transcript::not_a_number + "«\\x1b[2J»")});
}

}  // namespace
