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

// A huge line is mostly a run of digits, or comes after the byte that makes it no number: the one is
// read in a loop of its own, and the other not at all.
void WholeNumberReader::take(std::string_view piece)
{
    // Where the magnitude stays for a number too large to hold.
    constexpr auto saturated = std::numeric_limits<std::uint64_t>::max();
    const auto with_digit = [](std::uint64_t magnitude, char character) {
        const auto digit = static_cast<unsigned>(character - '0');
        const bool fits = magnitude < saturated / 10 || (magnitude == saturated / 10 && digit <= saturated % 10);
        return fits ? magnitude * 10 + digit : saturated;
    };
    const char* next = piece.data();
    const char* const end = next + piece.size();
    while (next != end && stage_ != Stage::refused) {
        const char character = *next++;
        if (is_digit(character) && stage_ != Stage::after) {
            magnitude_ = with_digit(magnitude_, character);
            while (next != end && is_digit(*next))
                magnitude_ = with_digit(magnitude_, *next++);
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
