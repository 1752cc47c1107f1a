// SPDX-License-Identifier: MIT
#pragma once

#include "channel.h"

namespace shell_game {

// Standard input, output and error, used through their file descriptors: the console keeps
// buffers of its own, so nothing is buffered twice.
class StandardStreams final : public Channel {
public:
    [[nodiscard]] std::size_t read(char* buffer, std::size_t size) override;
    void write(const char* data, std::size_t size) override;
    void report(std::string_view line) noexcept override;
    [[nodiscard]] bool cursor_stays_at_end_of_input() const noexcept override;
    [[nodiscard]] bool echoes_input() const noexcept override;
    [[nodiscard]] bool ctrl_z_ends_input() const noexcept override;
};

}  // namespace shell_game
