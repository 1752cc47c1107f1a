// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace shell_game {

// A whole number as the player typed it. Lines of any length are read; the magnitude is exact up to
// 2^64 - 1 and stays there for larger ones. That loses nothing the game can tell apart: it compares
// numbers only with 1, 2 and 3, and 2^64 - 1 shuffles already take centuries.
struct WholeNumber {
    bool negative = false;  // never set for zero, so that "-0" is 0
    std::uint64_t magnitude = 0;

    friend bool operator==(const WholeNumber&, const WholeNumber&) = default;
};

// The value of a line that is a whole number: ASCII white space at both ends set aside, an optional sign
// right before the digits, ASCII digits with single underscores between two of them; nothing else.
[[nodiscard]] std::optional<WholeNumber> read_whole_number(std::string_view line);

[[nodiscard]] inline bool equals(const WholeNumber& number, std::uint64_t value)
{
    return !number.negative && number.magnitude == value;
}

}  // namespace shell_game
