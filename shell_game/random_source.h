// SPDX-License-Identifier: MIT
#pragma once

#include "box_order.h"

#include <cstdint>
#include <random>

namespace shell_game {

// The game's chances. The engine is seeded from std::random_device at the first draw, so every run
// plays differently and a run that never plays never asks the system for randomness.
class RandomSource {
public:
    RandomSource() = default;  // NOLINT(cert-msc32-c,cert-msc51-cpp): seeded at the first draw
    // The same draws in every run: for tests only.
    explicit RandomSource(std::uint64_t test_seed) : engine_(test_seed), seeded_(true) {}

    // 1, 2 or 3, each with the same chance.
    int draw_box();

    // One of the six orders of the boxes, each with the same chance, whatever came before.
    BoxOrder shuffle_boxes()
    {
        if (orders_ == drawn_out)
            refill_orders();
        const auto number = static_cast<int>(orders_ % BoxOrder::count);
        orders_ /= BoxOrder::count;
        return BoxOrder(number);
    }

private:
    void seed();
    void refill_orders();

    std::mt19937_64 engine_;
    bool seeded_ = false;
    // Orders drawn ahead: the base-6 digits of one uniform draw below 6^24, each digit an independent,
    // uniform choice of one order in six. A leading digit 1 marks where they end, so that once all are
    // taken the value is 1.
    static constexpr std::uint64_t drawn_out = 1;
    std::uint64_t orders_ = drawn_out;
};

}  // namespace shell_game
