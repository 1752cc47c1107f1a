// SPDX-License-Identifier: MIT
#include "quoted.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Input bytes as \xNN, the way a report shows a byte that it escapes.
[[nodiscard]] std::string escaped(std::string_view bytes)
{
    constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes)
        text += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xfu];
    return text;
}

TEST(Quoted, ShowsPlainTextAndEscapesWhatATerminalWouldObey)
{
    // Kept as laid out: an escape before a hex digit ends its literal, and clang-format would break such
    // pairs of literals over lines.
    // clang-format off
    std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "abc"},
        {"", ""},
        {"три", "три"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("2\0", 2), "2\\x00"},
        {"a\tb\r\x7f", R"(a\x09b\x0d\x7f)"},
        {"\\x41", "\\x5cx41"},
        {"\xff\xfe", escaped("\xff\xfe")},
        {"\xc2\x9b" "31m", escaped("\xc2\x9b") + "31m"},  // C1 control: CSI
        // Overlong forms of each length, the least of them and the greatest.
        {"\xc0\x80", escaped("\xc0\x80")},
        {"\xc1\xbf", escaped("\xc1\xbf")},
        {"\xe0\x80\x80", escaped("\xe0\x80\x80")},
        {"\xe0\x9f\xbf", escaped("\xe0\x9f\xbf")},
        {"\xf0\x80\x80\x80", escaped("\xf0\x80\x80\x80")},
        {"\xf0\x8f\xbf\xbf", escaped("\xf0\x8f\xbf\xbf")},
        // Surrogates, and code points past U+10FFFF.
        {"\xed\xa0\x80", escaped("\xed\xa0\x80")},
        {"\xed\xbf\xbf", escaped("\xed\xbf\xbf")},
        {"\xf4\x90\x80\x80", escaped("\xf4\x90\x80\x80")},
        {"\xf5\x80\x80\x80", escaped("\xf5\x80\x80\x80")},
        {"\xf7\xbf\xbf\xbf", escaped("\xf7\xbf\xbf\xbf")},
        // Cut short, at the end and before other text.
        {"\xd0", escaped("\xd0")},
        {"\xe2\x82", escaped("\xe2\x82")},
        {"\xf0\x9f\x98", escaped("\xf0\x9f\x98")},
        {"\xe2\x82" "a", escaped("\xe2\x82") + "a"},
        {"\xf0\x9f" "ж", escaped("\xf0\x9f") + "ж"},
        // Well formed at the edges of the ranges above, so shown as they stand.
        {"\xc2\xa0", "\xc2\xa0"},
        {"\xe0\xa0\x80", "\xe0\xa0\x80"},
        {"\xed\x9f\xbf", "\xed\x9f\xbf"},
        {"\xee\x80\x80", "\xee\x80\x80"},
        {"\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
        {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    // clang-format on
    // Every C0 control and DEL, and every C1 control, U+0080 to U+009F: some terminals take U+009B as
    // the start of an escape sequence. Every other ASCII character as it stands.
    for (int byte = 0x00; byte <= 0x7f; ++byte) {
        const std::string character(1, static_cast<char>(byte));
        const bool control = byte < 0x20 || byte == 0x7f || byte == '\\';
        cases.emplace_back(character, control ? escaped(character) : character);
    }
    for (int low = 0x80; low <= 0x9f; ++low) {
        const std::string control = {'\xc2', static_cast<char>(low)};
        cases.emplace_back(control, escaped(control));
    }
    for (const auto& [input, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        EXPECT_EQ(shell_game::quoted(input), "«" + shown + "»");
    }
}

TEST(Quoted, CutsLongInputShort)
{
    EXPECT_EQ(shell_game::quoted(std::string(40, 'a')), "«" + std::string(40, 'a') + "»");
    EXPECT_EQ(shell_game::quoted(std::string(100'000, 'a')), "«" + std::string(40, 'a') + "…»");
    std::string cyrillic;
    for (int k = 0; k < 50; ++k)
        cyrillic += "ж";
    EXPECT_EQ(shell_game::quoted(cyrillic), "«" + cyrillic.substr(0, 80) + "…»");
}

}  // namespace
