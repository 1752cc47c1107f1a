// SPDX-License-Identifier: MIT
#pragma once

#include "box_order.h"
#include "random_seed.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace shell_game {

// The game's chances: an engine of the xoshiro256** kind, seeded once per run at the first draw, so a
// run that never plays never asks the system for randomness.
class RandomSource {
public:
    // A reference, so that RandomSource(0) is the test seed 0 and never a source that is not there.
    explicit RandomSource(SeedSource& seed_source = system_seed) : seed_source_(&seed_source) {}
    // The same draws in every run: for tests only.
    explicit RandomSource(std::uint64_t test_seed) { seed_engine(test_seed); }

    // 1, 2 or 3, each with the same chance: the box that a shuffle puts first, since each box stands
    // first in two of the six orders. It costs a shuffle instead of a draw of the engine.
    [[nodiscard]] int draw_box() { return shuffle_boxes(1).front().first_box(); }

    // Up to at_most orders of the boxes, at least one: each is one of the six with the same chance,
    // whatever came before. A huge game shuffles billions of times, so the orders are drawn a batch at a
    // time and handed out as they stand; they stay valid until the next draw.
    [[nodiscard]] std::span<const BoxOrder> shuffle_boxes(std::uint64_t at_most)
    {
        while (next_order_ == order_count_)
            draw_orders();
        const std::size_t left = order_count_ - next_order_;
        const std::size_t taken = at_most < left ? static_cast<std::size_t>(at_most) : left;
        const std::span<const BoxOrder> orders(order_batch_.data() + next_order_, taken);
        next_order_ += taken;
        return orders;
    }

    // The most orders that a batch holds: four from each 12-bit piece of six draws of the engine.
    static constexpr std::size_t orders_per_batch = 120;

private:
    void take_seed();
    void seed_engine(std::uint64_t seed);
    [[nodiscard]] std::uint64_t next_engine_value();
    void draw_orders();

    SeedSource* seed_source_ = nullptr;  // until the engine is seeded
    std::array<std::uint64_t, 4> state_ = {};
    std::array<BoxOrder, orders_per_batch> order_batch_ = {};
    std::size_t order_count_ = 0;
    std::size_t next_order_ = 0;
};

}  // namespace shell_game
