// SPDX-License-Identifier: MIT
#include "menu.h"

#include "game.h"

// k is the menu choice, as the game's rules name it: 1 to play, 2 to leave, read once and kept.
// The texts are the game's own, spelling and all, and tests/program/transcript.h holds them again.

namespace shell_game {

void run_menu(Console& console, RandomSource& random)
{
    console.write_text("\n"
                       "\t\t**********************ДОБРО ПОЖАЛОВАТЬ В ИГРУ НАПЁРСТКИ!**********************\n"
                       "\n"
                       "\tМЕНЮ\n"
                       "\n"
                       "\t1.Играть\n"
                       "\t2.Выход\n"
                       "\n"
                       "\n");
    WholeNumber k = console.ask_number("\tВыберите цифру:");
    while (!equals(k, 1) && !equals(k, 2)) {
        console.write_text("\tТакого пункта в меню нет.\n");
        k = console.ask_number("\tВыберите цифру:");
    }
    if (equals(k, 2))
        return;
    for (;;)
        play_game(console, random);
}

}  // namespace shell_game
