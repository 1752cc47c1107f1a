// SPDX-License-Identifier: MIT
#include "console_encoding.h"

namespace shell_game {

// The page reads the program's bytes as UTF-8, whatever language the browser prefers.
std::unique_ptr<TextConversion> set_up_console()
{
    return nullptr;
}

}  // namespace shell_game
