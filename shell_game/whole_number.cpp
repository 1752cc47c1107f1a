// SPDX-License-Identifier: MIT
#include "whole_number.h"

#include <cstdint>
#include <cstring>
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

// Where the magnitude stays for a number too large to hold.
constexpr auto saturated = std::numeric_limits<std::uint64_t>::max();

// Past the digits from next on that cannot move the magnitude, eight bytes at a time: zeros while it is
// 0, any digits once it has saturated. A huge number is mostly one or the other, and a byte at a time
// it takes too long in a build without optimisation under an emulator.
[[nodiscard]] const char* past_idle_digits(const char* next, const char* end, std::uint64_t magnitude)
{
    constexpr std::uint64_t high_nibbles = 0xf0f0f0f0f0f0f0f0;
    constexpr std::uint64_t zeros = 0x3030303030303030;
    constexpr std::uint64_t sixes = 0x0606060606060606;
    for (; end - next >= 8; next += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, next, sizeof bytes);
        // Each byte is a digit when its high nibble is 3 and its low one is at most 9, so that adding 6
        // leaves the high nibble as it was; no byte carries into the next.
        const bool digits = (bytes & high_nibbles) == zeros && ((bytes + sixes) & high_nibbles) == zeros;
        if (!(magnitude == 0 ? bytes == zeros : digits))
            break;
    }
    return next;
}

[[nodiscard]] std::uint64_t with_digit(std::uint64_t magnitude, char digit_character)
{
    const auto digit = static_cast<unsigned>(digit_character - '0');
    const bool fits = magnitude < saturated / 10 || (magnitude == saturated / 10 && digit <= saturated % 10);
    return fits ? magnitude * 10 + digit : saturated;
}

// The run of digits from next on, taken into the magnitude; gives where it ends.
[[nodiscard]] const char* past_digits(const char* next, const char* end, std::uint64_t& magnitude)
{
    while (next != end && is_digit(*next)) {
        if (magnitude == 0 || magnitude == saturated) {
            next = past_idle_digits(next, end, magnitude);
            if (next == end || !is_digit(*next))
                break;
        }
        magnitude = with_digit(magnitude, *next++);
    }
    return next;
}

}  // namespace

// A huge line is mostly a run of digits, or comes after the byte that makes it no number: the one is
// read in a loop of its own, and the other not at all.
void WholeNumberReader::take(std::string_view piece)
{
    const char* next = piece.data();
    const char* const end = next + piece.size();
    while (next != end && stage_ != Stage::refused) {
        const char character = *next++;
        if (is_digit(character) && stage_ != Stage::after) {
            magnitude_ = with_digit(magnitude_, character);
            next = past_digits(next, end, magnitude_);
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
