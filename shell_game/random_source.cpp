// SPDX-License-Identifier: MIT
#include "random_source.h"

#include "failure.h"

#include <array>
#include <exception>
#include <string>

namespace shell_game {

namespace {

constexpr int orders_per_draw = 24;  // 2 * 6^24 < 2^64, room for the end mark

constexpr std::uint64_t power_of_six(int exponent)
{
    std::uint64_t power = 1;
    for (int k = 0; k < exponent; ++k)
        power *= 6;
    return power;
}

}  // namespace

int RandomSource::draw_box()
{
    if (!seeded_)
        seed();
    return std::uniform_int_distribution<int>(1, 3)(engine_);
}

void RandomSource::refill_orders()
{
    if (!seeded_)
        seed();
    constexpr std::uint64_t end = power_of_six(orders_per_draw);
    orders_ = end + std::uniform_int_distribution<std::uint64_t>(0, end - 1)(engine_);
}

void RandomSource::seed()
{
    try {
        std::random_device device;
        // One 32-bit word from the device for every 32 bits of the engine's state.
        std::array<std::uint32_t, std::mt19937_64::state_size * 2> words;
        for (auto& word : words)
            word = device();
        std::seed_seq sequence(words.begin(), words.end());
        engine_.seed(sequence);
    } catch (const std::exception& error) {
        throw Failure(std::string("не удалось получить случайное зерно: ") + error.what());
    }
    seeded_ = true;
}

}  // namespace shell_game
