// SPDX-License-Identifier: MIT
#include "report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Quoted, ShowsPlainTextAndEscapesWhatATerminalWouldObey)
{
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "«abc»"},
        {"", "«»"},
        {"три", "«три»"},
        {"\x1b[2J", "«\\x1b[2J»"},
        {std::string("2\0", 2), "«2\\x00»"},
        {"a\tb\r\x7f", "«a\\x09b\\x0d\\x7f»"},
        {"\\x41", "«\\x5cx41»"},
        {"\xff\xfe", "«\\xff\\xfe»"},
        {"\xc2\x9b" "31m", "«\\xc2\\x9b31m»"},      // C1 control: CSI
        {"\xc0\xaf", "«\\xc0\\xaf»"},               // overlong
        {"\xed\xa0\x80", "«\\xed\\xa0\\x80»"},      // surrogate
        {"\xf4\x90\x80\x80", "«\\xf4\\x90\\x80\\x80»"},  // past U+10FFFF
        {"\xd0", "«\\xd0»"},                        // cut short
        {"\xf0\x9f\x98\x80", "«\xf0\x9f\x98\x80»"},  // four bytes, well formed
    };
    for (const auto& [input, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        EXPECT_EQ(shell_game::quoted(input), shown);
    }
}

TEST(Quoted, CutsLongInputShort)
{
    EXPECT_EQ(shell_game::quoted(std::string(40, 'a')), "«" + std::string(40, 'a') + "»");
    EXPECT_EQ(shell_game::quoted(std::string(100'000, 'a')), "«" + std::string(40, 'a') + "…»");
    std::string cyrillic;
    for (int k = 0; k < 50; ++k)
        cyrillic += "ж";
    EXPECT_EQ(shell_game::quoted(cyrillic), "«" + cyrillic.substr(0, 80) + "…»");
}

}  // namespace
