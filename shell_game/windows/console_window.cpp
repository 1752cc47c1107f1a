// SPDX-License-Identifier: MIT
#include "console_window.h"

#include <string_view>
#include <windows.h>

namespace shell_game {

namespace {

[[nodiscard]] bool is_console(DWORD stream)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

// Whether the program is alone in its console with all three streams on it: then the window was opened
// for it, by a double click, and closes with it. A redirected stream means that someone else is there to
// see how the run ended.
[[nodiscard]] bool alone_in_its_console()
{
    // Too small a list gives the number that it would need, so one place is enough to tell.
    DWORD process_id = 0;
    if (GetConsoleProcessList(&process_id, 1) != 1)
        return false;
    return is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE) && is_console(STD_ERROR_HANDLE);
}

// Whatever fails here, the run ends as it would have: its report is written and its status stays.
void wait_for_enter()
{
    constexpr std::string_view prompt = "Нажмите Enter, чтобы закрыть окно.";
    const HANDLE error_stream = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (!WriteFile(error_stream, prompt.data(), static_cast<DWORD>(prompt.size()), &written, nullptr) ||
        written != prompt.size())
        return;
    // Lines typed ahead, after the one that failed, would close the window before the report is read.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!FlushConsoleInputBuffer(input))
        return;
    char line[256];
    DWORD got = 0;
    while (ReadFile(input, line, sizeof line, &got, nullptr) && got > 0 &&
           std::string_view(line, got).find('\n') == std::string_view::npos) {
    }
}

}  // namespace

int end_of_run(int status)
{
    if (status != 0 && alone_in_its_console())
        wait_for_enter();
    return status;
}

bool console_cursor_stays_at_end_of_input() noexcept
{
    return is_console(STD_OUTPUT_HANDLE) && is_console(STD_ERROR_HANDLE) && !is_console(STD_INPUT_HANDLE);
}

bool console_echoes_input() noexcept
{
    return is_console(STD_INPUT_HANDLE);
}

bool console_ctrl_z_ends_input() noexcept
{
    return is_console(STD_INPUT_HANDLE);
}

}  // namespace shell_game
