// SPDX-License-Identifier: MIT
#pragma once

#include "text_conversion.h"

#include <memory>

namespace shell_game {

// Sets the process up for its console, once, at start, and gives the conversion that the console needs,
// or nullptr where the texts go out as UTF-8. On POSIX it takes the character type of the user's locale;
// on Windows it switches the console's code pages to UTF-8 until the run ends and the standard streams
// to bytes as they stand. Throws std::bad_alloc when memory runs out, and never fails otherwise.
[[nodiscard]] std::unique_ptr<TextConversion> set_up_console();

}  // namespace shell_game
