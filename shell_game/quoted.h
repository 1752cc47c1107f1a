// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell_game {

// The player's input as a failure report may show it: in «», cut short after a few dozen characters,
// with control characters, backslashes and bytes that are not UTF-8 written as \xNN, so that no input
// can send escape sequences to the player's terminal.
[[nodiscard]] std::string quoted(std::string_view input);

// The characters that quoted shows at most, and the bytes that they can take, four at most each: any
// start of an input longer than that is quoted as the whole input is.
inline constexpr std::size_t quoted_characters_at_most = 40;
inline constexpr std::size_t quoted_bytes_at_most = 4 * quoted_characters_at_most;

}  // namespace shell_game
