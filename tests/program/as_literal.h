// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Bytes as a C string literal would show them, so that line ends, tabs and stray bytes can be seen in a
// failed check. Other bytes stand as they are: the program's texts then read as text, where gtest would
// show each of their Cyrillic letters as two escapes.
[[nodiscard]] inline std::string as_literal(std::string_view bytes)
{
    constexpr std::string_view hex = "0123456789abcdef";
    std::string text = "\"";
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\n')
            text += "\\n";
        else if (byte == '\t')
            text += "\\t";
        else if (byte == '"' || byte == '\\')
            text += std::string("\\") + byte;
        else if (code < 0x20 || code == 0x7f)
            text += std::string("\\x") + hex[code >> 4] + hex[code & 0xfu];
        else
            text += byte;
    }
    return text + "\"";
}
