// SPDX-License-Identifier: MIT
#pragma once

#include "console.h"
#include "random_source.h"

namespace shell_game {

// One game, from its rules line to the closing Enter: the coin is hidden, the boxes are shuffled as
// often as the player asks, and the player guesses where the coin's box stands now.
void play_game(Console& console, RandomSource& random);

}  // namespace shell_game
