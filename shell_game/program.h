// SPDX-License-Identifier: MIT
#pragma once

#include "channel.h"
#include "random_source.h"
#include "text_conversion.h"

#include <memory>

namespace shell_game {

// Makes the console's conversion, or gives nullptr for UTF-8, as set_up_console does.
using ConversionMaker = std::unique_ptr<TextConversion> (*)();

// The whole run on the given streams: the console's conversion made, when there is a maker, then the
// menu and the games, then the exit status. A Failure is reported on the channel's standard error as one
// line with the program's name in front, status 1, and so is memory running out anywhere, start-up
// included. Every text, the report too, goes through the conversion once there is one; a report of
// memory that ran out before it was made is UTF-8.
[[nodiscard]] int run_program(Channel& channel, RandomSource& random, ConversionMaker make_conversion = nullptr);

}  // namespace shell_game
