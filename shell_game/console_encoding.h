// SPDX-License-Identifier: MIT
#pragma once

#include "text_conversion.h"

#include <memory>

namespace shell_game {

// Takes the user's locale for this process and gives the conversion its console needs, or nullptr where
// the texts go out as UTF-8. Called once, at start; never fails.
[[nodiscard]] std::unique_ptr<TextConversion> console_conversion();

}  // namespace shell_game
