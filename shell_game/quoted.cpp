// SPDX-License-Identifier: MIT
#include "quoted.h"

#include <cstdint>

namespace shell_game {

namespace {

constexpr std::size_t shown_characters = 40;

// The length of the well-formed UTF-8 sequence at the start of text, or 0. C1 controls count as not
// well-formed, since some terminals take U+009B as the start of an escape sequence.
std::size_t utf8_length(std::string_view text)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xc0u) != 0x80u)
            return 0;
        code = code << 6 | (byte(k) & 0x3fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (code < least[length] || code > 0x10ffff || surrogate || code <= 0x9f)
        return 0;
    return length;
}

void append_escaped(std::string& out, unsigned char c)
{
    constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 0xfu];
}

}  // namespace

std::string quoted(std::string_view input)
{
    std::string out = "«";
    std::size_t shown = 0;
    while (!input.empty() && shown < shown_characters) {
        const auto c = static_cast<unsigned char>(input.front());
        std::size_t used = 1;
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else if (const std::size_t length = c >= 0x80 ? utf8_length(input) : 0) {
            out.append(input.substr(0, length));
            used = length;
        } else {
            append_escaped(out, c);
        }
        input.remove_prefix(used);
        ++shown;
    }
    if (!input.empty())
        out += "…";
    out += "»";
    return out;
}

}  // namespace shell_game
