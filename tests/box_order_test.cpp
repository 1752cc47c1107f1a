// SPDX-License-Identifier: MIT
#include "box_order.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using shell_game::BoxOrder;

TEST(BoxOrder, MakesSixDistinctOrderLinesThatAgreeWithThePositions)
{
    std::set<std::string> lines;
    for (int number = 0; number < BoxOrder::count; ++number) {
        const BoxOrder order(number);
        const std::string line(order.line());
        SCOPED_TRACE(line);
        std::string form = line;
        for (int position = 1; position <= 3; ++position) {
            const char label = line[static_cast<std::size_t>(5 * position - 1)];
            ASSERT_TRUE(label >= '1' && label <= '3');
            EXPECT_EQ(order.position_of(label - '0'), position);
            form[static_cast<std::size_t>(5 * position - 1)] = 'x';
        }
        EXPECT_EQ(form, "\t ['x', 'x', 'x']\n");
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(BoxOrder::unshuffled().line(), "\t ['1', '2', '3']\n");
}

}  // namespace
