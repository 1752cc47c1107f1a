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
[[nodiscard]] inline std::optional<WholeNumber> read_whole_number(std::string_view line);

// The same rule over a line handed over in pieces, in turn, so that a line of any length is read in the
// same few bytes.
class WholeNumberReader {
public:
    void take(std::string_view piece);
    // The value of the pieces taken so far, as one line.
    [[nodiscard]] inline std::optional<WholeNumber> number() const;

private:
    // Where the line stands: before the number, after its sign, on a digit, on an underscore, after the
    // number, or no number whatever follows.
    enum class Stage : unsigned char { before, sign, digit, underscore, after, refused };
    Stage stage_ = Stage::before;
    bool negative_ = false;
    std::uint64_t magnitude_ = 0;
};

// Inline, as each game reads two numbers.
inline std::optional<WholeNumber> WholeNumberReader::number() const
{
    if (stage_ != Stage::digit && stage_ != Stage::after)
        return std::nullopt;
    return WholeNumber{negative_ && magnitude_ != 0, magnitude_};
}

inline std::optional<WholeNumber> read_whole_number(std::string_view line)
{
    WholeNumberReader reader;
    reader.take(line);
    return reader.number();
}

[[nodiscard]] inline bool equals(const WholeNumber& number, std::uint64_t value)
{
    return !number.negative && number.magnitude == value;
}

}  // namespace shell_game
