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
    while (!line.empty() && is_white_space(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && is_white_space(line.back()))
        line.remove_suffix(1);
    if (line.empty())
        return std::nullopt;

    std::size_t p = 0;
    const bool negative = line[0] == '-';
    if (negative || line[0] == '+')
        p = 1;

    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    bool after_digit = false;
    for (; p < line.size(); ++p) {
        const char c = line[p];
        if (is_digit(c)) {
            const auto digit = static_cast<unsigned>(c - '0');
            const bool fits = magnitude < most / 10 || (magnitude == most / 10 && digit <= most % 10);
            magnitude = fits ? magnitude * 10 + digit : most;
            after_digit = true;
        } else if (c == '_' && after_digit && p + 1 < line.size() && is_digit(line[p + 1])) {
            after_digit = false;
        } else {
            return std::nullopt;
        }
    }
    if (!after_digit)
        return std::nullopt;
    return WholeNumber{negative && magnitude != 0, magnitude};
}

}  // namespace shell_game
