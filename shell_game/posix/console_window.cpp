// SPDX-License-Identifier: MIT
#include "console_window.h"

#include <sys/stat.h>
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

bool console_echoes_input() noexcept
{
    struct stat input {};
    struct stat errors {};
    return isatty(STDIN_FILENO) == 1 && fstat(STDIN_FILENO, &input) == 0 && fstat(STDERR_FILENO, &errors) == 0 &&
           input.st_rdev == errors.st_rdev;
}

// Ctrl+D ends a terminal's input before the program reads anything, so no byte says so.
bool console_ctrl_z_ends_input() noexcept
{
    return false;
}

}  // namespace shell_game
