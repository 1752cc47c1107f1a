// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell_game {

// The program's texts are UTF-8. A console whose character encoding is another one gets them through
// a TextConversion; the game itself never sees it.
class TextConversion {
public:
    virtual ~TextConversion() = default;
    // The UTF-8 text in the console's encoding.
    [[nodiscard]] virtual std::string convert(std::string_view text) const = 0;
    // The same in room, as much of it as fits, with no memory taken: a failure's report comes even when
    // memory has run out.
    [[nodiscard]] virtual std::string_view convert_into(std::string_view text,
                                                        std::span<char> room) const noexcept = 0;
};

}  // namespace shell_game
