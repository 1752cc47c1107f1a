// SPDX-License-Identifier: MIT
#include "console_window.h"

namespace shell_game {

// A POSIX terminal stays open after the program that ran in it.
int end_of_run(int status)
{
    return status;
}

}  // namespace shell_game
