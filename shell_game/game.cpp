// SPDX-License-Identifier: MIT
#include "game.h"

#include <cstdint>
#include <span>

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
    const int i = a.position_of(namber);

    // 4. The boxes closed, and the guess.
    console.write_ascii("\n"
                        "                \t----- ----- -----\n"
                        "                \t- - - - - - - - -\n"
                        "                \t----- ----- -----\n"
                        "                \n");
    console.write_text("\tУгадайте в каком ящике лежит манета\n");
    const WholeNumber answer = console.ask_number("");

    // 5. The verdict, and a line to end the game.
    if (equals(answer, static_cast<std::uint64_t>(i)))
        console.write_text("\tПоздравляю вы угадали:)\n");
    else
        console.write_text("\tК сожелению вы не угадали:(\n");
    console.ask_line("");
}

}  // namespace shell_game
