// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include "console_window.h"

#include <emscripten.h>

// On a web page the standard streams are the page's console (shell_game/web/run.js): input is what the
// player types into its input line, output its text, standard error the report shown in a style of its
// own. Reading waits for the player without blocking the page, and writing now and then lets the page
// show what has come and answer its keys, so a huge game never freezes it. Neither can fail.

// clang-format off
EM_JS(std::size_t, page_read, (char* buffer, std::size_t size), {
    return Asyncify.handleSleep(wake_up => Module.page.read(size, bytes => {
        HEAPU8.set(bytes, buffer);
        wake_up(bytes.length);
    }));
});

EM_JS(void, page_write, (const char* data, std::size_t size), {
    return Asyncify.handleSleep(wake_up => Module.page.write(HEAPU8.subarray(data, data + size), wake_up));
});

EM_JS(void, page_report, (const char* data, std::size_t size), {
    Module.page.report(HEAPU8.subarray(data, data + size));
});
// clang-format on

namespace shell_game {

std::size_t StandardStreams::read(char* buffer, std::size_t size)
{
    return page_read(buffer, size);
}

void StandardStreams::write(const char* data, std::size_t size)
{
    page_write(data, size);
}

void StandardStreams::report(std::string_view line) noexcept
{
    page_report(line.data(), line.size());
}

bool StandardStreams::cursor_stays_at_end_of_input() const noexcept
{
    return console_cursor_stays_at_end_of_input();
}

bool StandardStreams::echoes_input() const noexcept
{
    return console_echoes_input();
}

bool StandardStreams::ctrl_z_ends_input() const noexcept
{
    return console_ctrl_z_ends_input();
}

}  // namespace shell_game
