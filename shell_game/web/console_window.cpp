// SPDX-License-Identifier: MIT
#include "console_window.h"

namespace shell_game {

// The page says how the run ended and stays open after it.
int end_of_run(int status)
{
    return status;
}

// The page shows a report apart from the output, in a style of its own, never after a prompt.
bool console_cursor_stays_at_end_of_input() noexcept
{
    return false;
}

// The page shows a typed line apart from the output, and never a report after a prompt.
bool console_echoes_input() noexcept
{
    return false;
}

// The page's input ends by its own key and button, never by a byte.
bool console_ctrl_z_ends_input() noexcept
{
    return false;
}

}  // namespace shell_game
