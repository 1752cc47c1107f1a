// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace shell_game {

// The player's input as a failure report may show it: in «», cut short after a few dozen characters,
// with control characters, backslashes and bytes that are not UTF-8 written as \xNN, so that no input
// can send escape sequences to the player's terminal.
[[nodiscard]] std::string quoted(std::string_view input);

}  // namespace shell_game
