// SPDX-License-Identifier: MIT
#pragma once

#include "console.h"
#include "random_source.h"

namespace shell_game {

// The start-up screen and the menu. Returns when the player chooses to leave; after the choice to
// play it plays one game after another until a Failure ends the run.
void run_menu(Console& console, RandomSource& random);

}  // namespace shell_game
