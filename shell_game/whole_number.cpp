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

std::optional<WholeNumber> read_whole_number(std::string_view line)
{
    const char* next = line.data();
    const char* end = next + line.size();
    while (next != end && is_white_space(*next))
        ++next;
    while (end != next && is_white_space(end[-1]))
        --end;

    const bool negative = next != end && *next == '-';
    if (next != end && (*next == '-' || *next == '+'))
        ++next;
    if (next == end || !is_digit(*next))
        return std::nullopt;

    // Where the magnitude stays for a number too large to hold.
    constexpr auto saturated = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (;;) {
        const auto digit = static_cast<unsigned>(*next - '0');
        const bool fits = magnitude < saturated / 10 || (magnitude == saturated / 10 && digit <= saturated % 10);
        magnitude = fits ? magnitude * 10 + digit : saturated;
        if (++next == end)
            break;
        // Each step stands on a digit, so an underscore here follows one and must be followed by one.
        if (*next == '_')
            ++next;
        if (next == end || !is_digit(*next))
            return std::nullopt;
    }
    return WholeNumber{negative && magnitude != 0, magnitude};
}

}  // namespace shell_game
