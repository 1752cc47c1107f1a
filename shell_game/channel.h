// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace shell_game {

// The bytes under the console: the process's standard streams, or memory in tests.
// read and write throw Failure when the stream fails.
class Channel {
public:
    virtual ~Channel() = default;

    // Waits for input and reads up to size bytes of it; 0 means that the input has ended.
    [[nodiscard]] virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Writes all size bytes to the output.
    virtual void write(const char* data, std::size_t size) = 0;
    // Writes one line of a failure report to standard error, as best it can.
    virtual void report(std::string_view line) noexcept = 0;
    // Whether the player sees the output and the reports on a terminal, where the end of the input
    // leaves the cursor after the prompt. Not so in memory, files and pipes.
    [[nodiscard]] virtual bool cursor_stays_at_end_of_input() const noexcept { return false; }
    // Whether the input is typed on that terminal, which echoes each line end, so that a line end read
    // has moved the cursor on. Not so for input piped to it.
    [[nodiscard]] virtual bool echoes_input() const noexcept { return false; }
    // Whether a read that begins with Ctrl+Z (0x1A) is the end of the input, as in Windows' console.
    [[nodiscard]] virtual bool ctrl_z_ends_input() const noexcept { return false; }
};

}  // namespace shell_game
