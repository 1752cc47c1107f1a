// SPDX-License-Identifier: MIT
#include "game.h"

#include <cstdint>
#include <span>

// The game's own names, as its rules name them:
//   namber  the box that the coin is hidden in, 1, 2 or 3
//   y       the digit of namber, as the hiding line shows it
//   sh      the number of shuffles that the player asks for
//   c       the shuffles done so far
//   a       the order that the boxes stand in: 1, 2, 3 until a shuffle moves them, then the last one
//   i       where box namber stands in a, 1 to 3 from the left: the right answer
//   answer  the player's guess
//
// The texts are the game's own, spelling and all: «под номер», «пронумерованны», «манета» and
// «сожелению» are kept as they are on purpose, and tests/program/transcript.h holds them again byte for byte.

namespace shell_game {

namespace {

// A count of zero or less shuffles nothing. Counts past 2^64 - 1 shuffle 2^64 - 1 times, which at a
// billion shuffles a second goes on for over five hundred years: in practice the count never ends.
[[nodiscard]] std::uint64_t shuffles_to_do(const WholeNumber& sh)
{
    return sh.negative ? 0 : sh.magnitude;
}

}  // namespace

void play_game(Console& console, RandomSource& random)
{
    // 1. The rules, and a line to begin.
    console.write_text("\tВ этой игре вы должны запомнить в каком ящике лежит монетка.\n");
    console.ask_line("\tНажмите Enter, чтобы начать.");

    // 2. The coin is hidden, and the boxes are drawn with their numbers.
    const int namber = random.draw_box();
    const char y = static_cast<char>('0' + namber);
    console.write_text("\tПеред вами 3 ящика. В ящик под номер ");
    console.write_ascii({&y, 1});
    console.write_text(" была спрятана монетка.\n");
    console.write_ascii("\n"
                        "                \t----- ----- -----\n"
                        "                \t- 1 - - 2 - - 3 -\n"
                        "                \t----- ----- -----\n"
                        "                \n");
    console.write_text("\tЯщики пронумерованны цифрами от 1 до 3\n");

    // 3. The number of shuffles, and an order line for each.
    const WholeNumber sh = console.ask_number("\tНапишите сколько раз вы хотите перемешать ящики: ");
    // Until a shuffle moves them, the boxes stand in the order 1, 2, 3. The shuffles come a batch at a
    // time, each one from 1, 2, 3 afresh, and their order lines go out a batch at a time.
    BoxOrder a = BoxOrder::unshuffled();
    for (std::uint64_t c = 0, total = shuffles_to_do(sh); c < total;) {
        const std::span<const BoxOrder> shuffles = random.shuffle_boxes(total - c);
        console.write_order_lines(shuffles);
        a = shuffles.back();
        c += shuffles.size();
    }

    // 4. The boxes closed, and the guess.
    console.write_ascii("\n"
                        "                \t----- ----- -----\n"
                        "                \t- - - - - - - - -\n"
                        "                \t----- ----- -----\n"
                        "                \n");
    console.write_text("\tУгадайте в каком ящике лежит манета\n");
    const WholeNumber answer = console.ask_number("");

    // 5. The verdict, and a line to end the game.
    const int i = a.position_of(namber);
    if (equals(answer, static_cast<std::uint64_t>(i)))
        console.write_text("\tПоздравляю вы угадали:)\n");
    else
        console.write_text("\tК сожелению вы не угадали:(\n");
    console.ask_line("");
}

}  // namespace shell_game
