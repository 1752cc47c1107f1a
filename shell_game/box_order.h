// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace shell_game {

namespace box_orders {

constexpr int count = 6;
constexpr std::size_t line_length = 18;

// 32 bytes, so that finding one is a shift.
struct alignas(32) Made {
    std::array<char, line_length> line;
    std::array<char, 4> position;  // by box number; [0] unused
};

// Order number n puts box 1 + n / 2 first, and an odd n swaps the other two from their rising order.
constexpr Made make(int number)
{
    std::array<char, 3> a = {'1', '2', '3'};
    std::swap(a[0], a[static_cast<std::size_t>(number / 2)]);
    if (number % 2 != 0)
        std::swap(a[1], a[2]);
    Made made = {{'\t', ' ', '[', '\'', a[0], '\'', ',', ' ', '\'', a[1], '\'', ',', ' ', '\'', a[2], '\'', ']', '\n'},
                 {}};
    for (int k = 0; k < 3; ++k)
        made.position[static_cast<std::size_t>(a[static_cast<std::size_t>(k)] - '0')] = static_cast<char>(k + 1);
    return made;
}

inline constexpr std::array<Made, count> all = {make(0), make(1), make(2), make(3), make(4), make(5)};

}  // namespace box_orders

// One of the six orders in which the three boxes can stand, with its order line and the place of each
// box in it. The lines are made at compile time, so a shuffle costs no formatting.
class BoxOrder {
public:
    static constexpr int count = box_orders::count;

    // number: 0 to count - 1
    explicit constexpr BoxOrder(int number) : made_(&box_orders::all[static_cast<std::size_t>(number)]) {}
    // The boxes in the order 1, 2, 3.
    static constexpr BoxOrder unshuffled() { return BoxOrder(0); }

    // Such as "\t ['2', '3', '1']\n".
    constexpr std::string_view line() const { return {made_->line.data(), made_->line.size()}; }
    // The position, 1 to 3 from the left, of box 1, 2 or 3.
    constexpr int position_of(int box) const { return made_->position[static_cast<std::size_t>(box)]; }

private:
    const box_orders::Made* made_;
};

}  // namespace shell_game
