// SPDX-License-Identifier: MIT
#include "whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using shell_game::read_whole_number;
using shell_game::WholeNumber;

constexpr auto saturated = std::numeric_limits<std::uint64_t>::max();

// The line read whole, once the same line handed over a byte at a time has given the same.
[[nodiscard]] std::optional<WholeNumber> read_whole_and_by_bytes(const std::string& line)
{
    shell_game::WholeNumberReader reader;
    for (const char character : line)
        reader.take({&character, 1});
    const auto whole = read_whole_number(line);
    EXPECT_EQ(reader.number(), whole) << "read a byte at a time";
    return whole;
}

struct Accepted {
    std::string line;
    WholeNumber value;
};

TEST(WholeNumber, ReadsEveryAcceptedForm)
{
    const Accepted cases[] = {
        {"0", {false, 0}},
        {"2", {false, 2}},
        {"+2", {false, 2}},
        {"-2", {true, 2}},
        {"0002", {false, 2}},
        {"0_2", {false, 2}},
        {"1_000", {false, 1000}},
        {"1_2_3", {false, 123}},
        {"-0", {false, 0}},
        {"-0_0", {false, 0}},
        {" \t\v\f\r 3 \t\v\f\r\n", {false, 3}},
        {"18446744073709551615", {false, saturated}},
        {"18446744073709551616", {false, saturated}},
        {"1000000000000000000000000000000000000000", {false, saturated}},
        {"-1000000000000000000000000000000000000000", {true, saturated}},
        {"000000000000000000000000000000000000000001", {false, 1}},
        // Long runs of zeros and of digits past saturation, which are read eight bytes at a time, with
        // what ends them at every place in such a block.
        {std::string(1000, '0') + "7", {false, 7}},
        {std::string(17, '0') + "12" + std::string(9, '0'), {false, 12'000'000'000}},
        {"-" + std::string(23, '0') + "_0_" + std::string(8, '0') + "3 ", {true, 3}},
        {std::string(1000, '9'), {false, saturated}},
        {std::string(27, '9') + "_" + std::string(13, '0') + "\t", {false, saturated}},
    };
    for (const auto& [line, value] : cases) {
        SCOPED_TRACE(line);
        const auto number = read_whole_and_by_bytes(line);
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(*number, value);
    }
}

TEST(WholeNumber, RefusesEverythingElse)
{
    const std::string cases[] = {
        "",     "   ",     "\t\r\n",   "+",         "-",
        "+-1",  "--1",     "- 1",      "+ 1",       "1 2",
        "1.0",  "1.",      ".5",       "1e3",       "1__0",
        "_1",   "1_",      "+_1",      "-_1",       "0x10",
        "12a",  "a12",     "١",        "１",        std::string("2\0", 2),
        "2\f3", "\x1b[2J", "\xd0\x9f", "2\xc2\xa0",
    };
    std::vector<std::string> long_cases;
    // The bytes just below '0' and just above '9', and those of another high nibble with a digit's low
    // one, at every place of an eight-byte block after zeros and after saturated digits.
    for (const char bad : {'/', ':', '\xb0', '\x79', '\x00'}) {
        for (std::size_t place = 0; place < 9; ++place) {
            long_cases.push_back(std::string(16 + place, '0') + bad + std::string(8, '0'));
            long_cases.push_back(std::string(30 + place, '9') + bad + std::string(8, '9'));
        }
    }
    for (const auto& line : cases) {
        SCOPED_TRACE(testing::PrintToString(line));
        EXPECT_FALSE(read_whole_and_by_bytes(line).has_value());
    }
    for (const auto& line : long_cases) {
        SCOPED_TRACE(testing::PrintToString(line));
        EXPECT_FALSE(read_whole_and_by_bytes(line).has_value());
    }
}

TEST(WholeNumber, ComparesByValue)
{
    const auto value = [](const char* line) { return *read_whole_number(line); };
    EXPECT_TRUE(equals(value("0002"), 2));
    EXPECT_TRUE(equals(value("+2"), 2));
    EXPECT_TRUE(equals(value("0_2"), 2));
    EXPECT_TRUE(equals(value("-0"), 0));
    EXPECT_FALSE(equals(value("-2"), 2));
    EXPECT_FALSE(equals(value("20"), 2));
    for (std::uint64_t small = 0; small <= 3; ++small) {
        EXPECT_FALSE(equals(value("1000000000000000000000000000000000000002"), small));
        EXPECT_FALSE(equals(value("-1000000000000000000000000000000000000001"), small));
    }
}

}  // namespace
