#include "whole_number.h"

#include <limits>

namespace shell_game {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<WholeNumber> read_whole_number(std::string_view line)
{
    constexpr std::string_view white_space = " \t\n\v\f\r";
    const auto first = line.find_first_not_of(white_space);
    if (first == std::string_view::npos)
        return std::nullopt;
    line = line.substr(first, line.find_last_not_of(white_space) - first + 1);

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
            magnitude = magnitude > (most - digit) / 10 ? most : magnitude * 10 + digit;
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
