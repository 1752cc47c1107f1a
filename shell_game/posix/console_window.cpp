// SPDX-License-Identifier: MIT
#include "console_window.h"

#include <unistd.h>

namespace shell_game {

// A POSIX terminal stays open after the program that ran in it.
int end_of_run(int status)
{
    return status;
}

bool console_cursor_stays_at_end_of_input() noexcept
{
    return isatty(STDOUT_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
}

// Ctrl+D ends a terminal's input before the program reads anything, so no byte says so.
bool console_ctrl_z_ends_input() noexcept
{
    return false;
}

}  // namespace shell_game
