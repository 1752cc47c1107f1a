// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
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

// Takes the user's locale for this process and gives the conversion its console needs, or nullptr where
// the texts go out as UTF-8. Called once, at start; throws std::bad_alloc when memory runs out, and
// never fails otherwise.
[[nodiscard]] std::unique_ptr<TextConversion> console_conversion();

}  // namespace shell_game
