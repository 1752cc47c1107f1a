// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace shell_game {

namespace box_orders {

constexpr int count = 6;
constexpr std::size_t line_length = 18;

// What each order shows and where it puts each box, one record after another: the order line, then
// the position of box 1, 2 and 3 in it. Its 21 bytes take 32, so that an order can name its record by
// a one-byte offset.
constexpr std::size_t record_size = 32;

using Records = std::array<char, count * record_size>;

// Order number n puts box 1 + n / 2 first, and an odd n swaps the other two from their rising order.
// Aligned to 32 bytes, so that no record straddles two cache lines: copying an order line, the work of
// every shuffle, then never waits on two of them.
alignas(record_size) inline constexpr Records records = [] {
    Records table = {};
    for (std::size_t number = 0; number < count; ++number) {
        std::array<char, 3> a = {'1', '2', '3'};
        std::swap(a[0], a[number / 2]);
        if (number % 2 != 0)
            std::swap(a[1], a[2]);
        const std::array<char, line_length> line = {'\t', ' ',  '[', '\'', a[0], '\'', ',',  ' ', '\'',
                                                    a[1], '\'', ',', ' ',  '\'', a[2], '\'', ']', '\n'};
        char* const record = table.data() + number * record_size;
        for (std::size_t k = 0; k < line_length; ++k)
            record[k] = line[k];
        for (std::size_t k = 0; k < 3; ++k)
            record[line_length + static_cast<std::size_t>(a[k] - '1')] = static_cast<char>(k + 1);
    }
    return table;
}();

}  // namespace box_orders

// One of the six orders in which the three boxes can stand, with its order line and the place of each
// box in it. The lines are made at compile time, so a shuffle costs no formatting.
class BoxOrder {
public:
    static constexpr int count = box_orders::count;

    // The boxes in the order 1, 2, 3.
    constexpr BoxOrder() = default;
    // number: 0 to count - 1
    explicit constexpr BoxOrder(int number)
        : record_offset_(static_cast<std::uint8_t>(static_cast<std::size_t>(number) * box_orders::record_size))
    {
    }
    [[nodiscard]] static constexpr BoxOrder unshuffled() { return {}; }

    // Such as "\t ['2', '3', '1']\n".
    [[nodiscard]] constexpr std::string_view line() const
    {
        return {box_orders::records.data() + record_offset_, box_orders::line_length};
    }
    // The box that stands first, on the left.
    [[nodiscard]] constexpr int first_box() const { return line()[4] - '0'; }
    // The position, 1 to 3 from the left, of box 1, 2 or 3.
    [[nodiscard]] constexpr int position_of(int box) const
    {
        return box_orders::records[record_offset_ + box_orders::line_length + static_cast<std::size_t>(box) - 1];
    }

private:
    // Where its record starts: one byte, so that a batch of orders drawn ahead is small and four of
    // them are copied at once.
    std::uint8_t record_offset_ = 0;
};

}  // namespace shell_game
