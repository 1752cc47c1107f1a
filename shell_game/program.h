#pragma once

#include "channel.h"
#include "random_source.h"

namespace shell_game {

// The whole run on the given streams: the menu and the games, then the exit status. A Failure is
// reported on the channel's standard error as one line with the program's name in front, status 1.
int run_program(Channel& channel, RandomSource& random);

}  // namespace shell_game
