// SPDX-License-Identifier: MIT
#include "console_encoding.h"

namespace shell_game {

// The page reads the program's bytes as UTF-8, whatever language the browser prefers.
std::unique_ptr<TextConversion> console_conversion()
{
    return nullptr;
}

}  // namespace shell_game
