// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include "failure.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace shell_game {

namespace {

[[nodiscard]] std::string with_reason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// Writes every byte, going on after partial writes and interrupts; gives 0 or the error.
[[nodiscard]] int write_all(int descriptor, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(descriptor, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : EIO;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

#ifdef _WIN32
[[nodiscard]] bool is_console(DWORD stream)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}
#endif

}  // namespace

std::size_t StandardStreams::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw Failure(with_reason("не удалось прочитать ввод", errno));
    }
}

void StandardStreams::write(const char* data, std::size_t size)
{
    if (const int error = write_all(STDOUT_FILENO, data, size))
        throw Failure(with_reason("не удалось вывести текст", error));
}

void StandardStreams::report(std::string_view line) noexcept
{
    // A report that cannot be written has nowhere else to go.
    if (write_all(STDERR_FILENO, line.data(), line.size()) == 0)
        static_cast<void>(write_all(STDERR_FILENO, "\n", 1));
}

bool StandardStreams::cursor_stays_at_end_of_input() const noexcept
{
#ifdef _WIN32
    // Windows' console ends its input with Ctrl+Z and Enter, and shows the line end.
    return is_console(STD_OUTPUT_HANDLE) && is_console(STD_ERROR_HANDLE) && !is_console(STD_INPUT_HANDLE);
#else
    return isatty(STDOUT_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
#endif
}

bool StandardStreams::ctrl_z_ends_input() const noexcept
{
#ifdef _WIN32
    return is_console(STD_INPUT_HANDLE);
#else
    return false;
#endif
}

}  // namespace shell_game
