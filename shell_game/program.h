// SPDX-License-Identifier: MIT
#pragma once

#include "channel.h"
#include "random_source.h"
#include "text_conversion.h"

#include <memory>

namespace shell_game {

// The whole run on the given streams: the menu and the games, then the exit status. A Failure is
// reported on the channel's standard error as one line with the program's name in front, status 1.
// Every text, the report too, goes through the conversion when there is one.
[[nodiscard]] int run_program(Channel& channel, RandomSource& random,
                              std::unique_ptr<TextConversion> conversion = nullptr);

}  // namespace shell_game
