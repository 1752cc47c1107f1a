// SPDX-License-Identifier: MIT
// The whole-number reader against a second, deliberately plain reading of the same rule: a regular
// expression for the form and digit strings for the value; and the line read in pieces against it read
// whole. Any disagreement is a crash.

#include "check.h"
#include "whole_number.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace {

// The rule as the player is told it: ASCII white space at both ends, an optional sign, then digits with
// single underscores between two of them.
const std::regex whole_number_form(R"([ \t\n\v\f\r]*([+-]?)([0-9]+(?:_[0-9]+)*)[ \t\n\v\f\r]*)");

[[nodiscard]] std::optional<shell_game::WholeNumber> plain_reading(const std::string& line)
{
    std::smatch match;
    if (!std::regex_match(line, match, whole_number_form))
        return std::nullopt;
    std::string digits;
    for (const char character : match.str(2)) {
        if (character != '_')
            digits += character;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    const std::string saturated = "18446744073709551615";
    const bool too_large =
        digits.size() > saturated.size() || (digits.size() == saturated.size() && digits > saturated);
    const std::uint64_t magnitude = digits.empty() ? 0 : too_large ? std::stoull(saturated) : std::stoull(digits);
    return shell_game::WholeNumber{match.str(1) == "-" && !digits.empty(), magnitude};
}

[[nodiscard]] std::string described(const std::optional<shell_game::WholeNumber>& number)
{
    if (!number)
        return "no number";
    return (number->negative ? "-" : "") + std::to_string(number->magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto read = shell_game::read_whole_number(line);
    const auto plain = plain_reading(line);
    if (read != plain)
        std::fprintf(stderr, "the line %s: the reader gives %s, the plain reading %s\n", as_literal(line).c_str(),
                     described(read).c_str(), described(plain).c_str());
    FUZZ_CHECK(read == plain);
    // The same line handed over in three pieces, split where its first two bytes say.
    if (size >= 2) {
        const std::size_t first = data[0] % (size + 1);
        const std::size_t second = first + data[1] % (size - first + 1);
        shell_game::WholeNumberReader reader;
        reader.take(std::string_view(line).substr(0, first));
        reader.take(std::string_view(line).substr(first, second - first));
        reader.take(std::string_view(line).substr(second));
        if (reader.number() != read)
            std::fprintf(stderr, "the line %s in pieces at %zu and %zu: the reader gives %s\n",
                         as_literal(line).c_str(), first, second, described(reader.number()).c_str());
        FUZZ_CHECK(reader.number() == read);
    }
    return 0;
}
