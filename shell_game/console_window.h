// SPDX-License-Identifier: MIT
#pragma once

namespace shell_game {

// Takes the run's exit status as the program ends and gives it back. A console window that closes with
// the program (a double-clicked shell_game.exe on Windows) would take a failure's report with it, so
// there a failed run first waits for Enter. A console the player opened, and redirected streams, see
// nothing of it.
[[nodiscard]] int end_of_run(int status);

}  // namespace shell_game
