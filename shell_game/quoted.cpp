// SPDX-License-Identifier: MIT
#include "quoted.h"

#include <cstdint>

namespace shell_game {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0. C1 controls count as not
// well-formed, since some terminals take U+009B as the start of an escape sequence.
[[nodiscard]] std::size_t utf8_length(std::string_view text)
{
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code_point = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code_point = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code_point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xc0u) != 0x80u)
            return 0;
        code_point = code_point << 6 | (byte(k) & 0x3fu);
    }
    // Below these, a sequence of that length is an overlong form of a shorter one.
    const std::uint32_t least_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code_point >= 0xd800 && code_point <= 0xdfff;
    if (code_point < least_of_length[length] || code_point > 0x10ffff || surrogate || code_point <= 0x9f)
        return 0;
    return length;
}

void append_escaped(std::string& text, unsigned char byte)
{
    constexpr char hex[] = "0123456789abcdef";
    text += "\\x";
    text += hex[byte >> 4];
    text += hex[byte & 0xfu];
}

}  // namespace

std::string quoted(std::string_view input)
{
    std::string quoted_text = "«";
    std::size_t characters_shown = 0;
    while (!input.empty() && characters_shown < quoted_characters_at_most) {
        const auto byte = static_cast<unsigned char>(input.front());
        std::size_t taken = 1;
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            quoted_text += static_cast<char>(byte);
        } else if (const std::size_t length = byte >= 0x80 ? utf8_length(input) : 0) {
            quoted_text.append(input.substr(0, length));
            taken = length;
        } else {
            append_escaped(quoted_text, byte);
        }
        input.remove_prefix(taken);
        ++characters_shown;
    }
    if (!input.empty())
        quoted_text += "…";
    quoted_text += "»";
    return quoted_text;
}

}  // namespace shell_game
