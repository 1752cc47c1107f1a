// SPDX-License-Identifier: MIT
#pragma once

// Console streams in memory: the input handed out in chunks of a chosen size, the output kept, and the
// output as it stood at each read, to show what the player saw while the program waited. One write may
// be made to fail, as a non-blocking output fails with EAGAIN once and would then take the bytes. It may
// stand for a terminal, or for Windows' console, which hands over one line at each read.

#include "channel.h"
#include "failure.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class MemoryChannel final : public shell_game::Channel {
public:
    explicit MemoryChannel(std::string input, std::size_t chunk = 1 << 20)
        : input_(std::move(input)), chunk_(chunk)
    {
    }

    [[nodiscard]] std::size_t read(char* buffer, std::size_t size) override
    {
        output_at_read.push_back(output);
        std::size_t handed = std::min({size, chunk_, input_.size() - taken_});
        const std::size_t line_end = input_.find('\n', taken_);
        if (windows_console && line_end != std::string::npos)
            handed = std::min(handed, line_end + 1 - taken_);
        std::memcpy(buffer, input_.data() + taken_, handed);
        taken_ += handed;
        return handed;
    }

    void write(const char* data, std::size_t size) override
    {
        if (++writes == failing_write)
            throw shell_game::Failure("не удалось вывести текст: Resource temporarily unavailable");
        output.append(data, size);
    }

    void report(std::string_view line) noexcept override { reports.emplace_back(line); }
    [[nodiscard]] bool cursor_stays_at_end_of_input() const noexcept override { return terminal; }
    [[nodiscard]] bool echoes_input() const noexcept override { return terminal && typed; }
    [[nodiscard]] bool ctrl_z_ends_input() const noexcept override { return windows_console; }

    std::string output;
    std::vector<std::string> output_at_read;
    std::vector<std::string> reports;
    int writes = 0;
    int failing_write = 0;  // counted from 1; 0 for none
    bool terminal = false;
    bool typed = true;  // on the terminal, when it is one, not piped to it
    bool windows_console = false;

private:
    std::string input_;
    std::size_t chunk_;
    std::size_t taken_ = 0;
};
