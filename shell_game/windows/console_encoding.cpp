// SPDX-License-Identifier: MIT
#include "console_encoding.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace shell_game {

namespace {

// The console's code pages as the program found them, 0 once they are back or when there is no console.
// Atomic, since the console's control handler runs on a thread of its own.
std::atomic<UINT> found_input_code_page{0};
std::atomic<UINT> found_output_code_page{0};

// A console that refuses its old code page back, or has gone with its closed window, can be told
// nothing more, so the results are not looked at.
void restore_code_pages() noexcept
{
    if (const UINT page = found_input_code_page.exchange(0))
        static_cast<void>(SetConsoleCP(page));
    if (const UINT page = found_output_code_page.exchange(0))
        static_cast<void>(SetConsoleOutputCP(page));
}

// Ctrl+C, Ctrl+Break and a closed window end the process in the system's handler, which runs after this
// one and skips the handlers that exit runs.
BOOL WINAPI restore_code_pages_before_the_end(DWORD /* event */) noexcept
{
    restore_code_pages();
    return FALSE;
}

}  // namespace

std::unique_ptr<TextConversion> set_up_console()
{
    // A Windows console shows UTF-8 once its code pages say so, so the texts need no conversion. The code
    // pages are the whole console's, and every later program in it would get UTF-8 too, so the player's
    // own come back on every way out. Without a console both are 0, and the bytes go to a pipe or a file
    // as UTF-8. Without a way to put them back they stay as they are, and the texts show as bytes.
    const UINT input_code_page = GetConsoleCP();
    const UINT output_code_page = GetConsoleOutputCP();
    if (input_code_page != 0 && output_code_page != 0 && std::atexit(restore_code_pages) == 0 &&
        SetConsoleCtrlHandler(restore_code_pages_before_the_end, TRUE)) {
        found_input_code_page = input_code_page;
        found_output_code_page = output_code_page;
        // A console that takes no UTF-8 still gets the texts, as bytes in its own code page.
        static_cast<void>(SetConsoleOutputCP(CP_UTF8));
        static_cast<void>(SetConsoleCP(CP_UTF8));
    }
    // The streams carry the program's bytes as they stand, with no "\n" made into "\r\n". A stream that is
    // not open fails here too, and its first read or write reports that.
    for (const int descriptor : {0, 1, 2})
        _setmode(descriptor, _O_BINARY);
    return nullptr;
}

}  // namespace shell_game
