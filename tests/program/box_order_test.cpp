// SPDX-License-Identifier: MIT
#include "box_order.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <array>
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
        const std::array<int, 3> labels = transcript::labels_of(line);
        for (int position = 1; position <= 3; ++position) {
            const int box = labels[static_cast<std::size_t>(position - 1)];
            ASSERT_TRUE(box >= 1 && box <= 3);
            EXPECT_EQ(order.position_of(box), position);
        }
        EXPECT_EQ(line, transcript::order_line(labels));
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(BoxOrder::unshuffled().line(), "\t ['1', '2', '3']\n");
}

}  // namespace
