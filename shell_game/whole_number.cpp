// SPDX-License-Identifier: MIT
#include "whole_number.h"

#include <limits>

namespace shell_game {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The six ASCII white-space characters: blank, tab, line feed, vertical tab, form feed, carriage return.
bool is_white_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::optional<WholeNumber> read_whole_number(std::string_view line)
{
    const char* p = line.data();
    const char* end = p + line.size();
    while (p != end && is_white_space(*p))
        ++p;
    while (end != p && is_white_space(end[-1]))
        --end;

    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    if (p == end || !is_digit(*p))
        return std::nullopt;

    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (;;) {
        const auto digit = static_cast<unsigned>(*p - '0');
        const bool fits = magnitude < most / 10 || (magnitude == most / 10 && digit <= most % 10);
        magnitude = fits ? magnitude * 10 + digit : most;
        if (++p == end)
            break;
        // Each step stands on a digit, so an underscore here follows one and must be followed by one.
        if (*p == '_')
            ++p;
        if (p == end || !is_digit(*p))
            return std::nullopt;
    }
    return WholeNumber{negative && magnitude != 0, magnitude};
}

}  // namespace shell_game
