// SPDX-License-Identifier: MIT
#pragma once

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
};

}  // namespace shell_game
