// SPDX-License-Identifier: MIT
#include "whole_number.h"

#include <limits>

namespace shell_game {

namespace {

[[nodiscard]] bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

// The six ASCII white-space characters: blank, tab, line feed, vertical tab, form feed, carriage return.
[[nodiscard]] bool is_white_space(char character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}

}  // namespace

void WholeNumberReader::take(std::string_view piece)
{
    // Where the magnitude stays for a number too large to hold.
    constexpr auto saturated = std::numeric_limits<std::uint64_t>::max();
    for (const char character : piece) {
        if (is_digit(character) && stage_ != Stage::after && stage_ != Stage::refused) {
            const auto digit = static_cast<unsigned>(character - '0');
            const bool fits =
                magnitude_ < saturated / 10 || (magnitude_ == saturated / 10 && digit <= saturated % 10);
            magnitude_ = fits ? magnitude_ * 10 + digit : saturated;
            stage_ = Stage::digit;
        } else if (is_white_space(character)) {
            if (stage_ == Stage::digit)
                stage_ = Stage::after;
            else if (stage_ == Stage::sign || stage_ == Stage::underscore)
                stage_ = Stage::refused;
        } else if ((character == '-' || character == '+') && stage_ == Stage::before) {
            negative_ = character == '-';
            stage_ = Stage::sign;
        } else if (character == '_' && stage_ == Stage::digit) {
            stage_ = Stage::underscore;
        } else {
            stage_ = Stage::refused;
        }
    }
}

}  // namespace shell_game
