#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <utility>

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

    // Puts the three boxes of a into one of their six orders, each with the same chance, whatever
    // came before.
    void shuffle(std::array<char, 3>& a)
    {
        if (orders_left_ == 0)
            refill_orders();
        --orders_left_;
        const auto order = static_cast<unsigned>(orders_ % 6);
        orders_ /= 6;
        std::swap(a[0], a[order / 2]);
        if (order % 2 != 0)
            std::swap(a[1], a[2]);
    }

private:
    void seed();
    void refill_orders();

    std::mt19937_64 engine_;
    bool seeded_ = false;
    // Orders drawn ahead, as the base-6 digits of one uniform draw: each digit is an independent,
    // uniform choice of one order in six.
    std::uint64_t orders_ = 0;
    int orders_left_ = 0;
};

}  // namespace shell_game
