// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include "console_window.h"
#include "failure.h"
#include "stream_ready.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace shell_game {

namespace {

[[nodiscard]] std::string with_reason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// Whether a read or write failed only because its descriptor is non-blocking and not ready.
[[nodiscard]] bool would_block(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Writes every byte, going on after partial writes and interrupts, and once there is room again on a
// non-blocking descriptor; gives 0 or the error.
[[nodiscard]] int write_all(int descriptor, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(descriptor, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && would_block(errno)) {
            if (const int error = wait_until_ready(descriptor, Readiness::room))
                return error;
            continue;
        }
        if (put <= 0)
            return put < 0 ? errno : EIO;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

}  // namespace

std::size_t StandardStreams::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        int error = errno;
        if (would_block(error))
            error = wait_until_ready(STDIN_FILENO, Readiness::input);
        if (error != 0 && error != EINTR)
            throw Failure(with_reason("не удалось прочитать ввод", error));
    }
}

void StandardStreams::write(const char* data, std::size_t size)
{
    if (const int error = write_all(STDOUT_FILENO, data, size))
        throw Failure(with_reason("не удалось вывести текст", error));
}

void StandardStreams::report(std::string_view line) noexcept
{
    // One write, so that nothing comes between the report and its line end. The program's reports are
    // far shorter than the room. A report that cannot be written has nowhere else to go.
    char whole[4096];
    const std::size_t length = std::min(line.size(), sizeof whole - 1);
    std::memcpy(whole, line.data(), length);
    whole[length] = '\n';
    static_cast<void>(write_all(STDERR_FILENO, whole, length + 1));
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
