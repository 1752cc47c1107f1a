// SPDX-License-Identifier: MIT
#pragma once

namespace shell_game {

// Takes the run's exit status as the program ends and gives it back. A console window that closes with
// the program (a double-clicked shell_game.exe on Windows) would take a failure's report with it, so
// there a failed run first waits for Enter. A console the player opened, and redirected streams, see
// nothing of it.
[[nodiscard]] int end_of_run(int status);

// Whether the player sees the output and the reports in a console where the end of the input leaves the
// cursor after the prompt: a terminal on POSIX; on Windows, a console whose input is not the console,
// since there Ctrl+Z and Enter show their line end.
[[nodiscard]] bool console_cursor_stays_at_end_of_input() noexcept;
// Whether standard input is the console that the reports go to, which echoes each line end typed there,
// so that a line end read has moved the cursor on; not so for a pipe or a file.
[[nodiscard]] bool console_echoes_input() noexcept;
// Whether standard input is Windows' console, where a read that begins with Ctrl+Z (0x1A) ends the input.
[[nodiscard]] bool console_ctrl_z_ends_input() noexcept;

}  // namespace shell_game
