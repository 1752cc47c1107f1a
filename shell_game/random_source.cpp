// SPDX-License-Identifier: MIT
#include "random_source.h"

#include "failure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace shell_game {

namespace {

[[nodiscard]] constexpr std::uint64_t power_of_six(std::size_t exponent)
{
    std::uint64_t power = 1;
    for (std::size_t k = 0; k < exponent; ++k)
        power *= 6;
    return power;
}

// A draw of the engine is cut into 12-bit pieces, and a piece below 3 * 6^4 gives four orders: the
// base-6 digits of its remainder modulo 6^4, each digit uniform and independent of the others. The few
// pieces at or above it, one in twenty, are passed over, so no remainder is more likely than another.
// Each piece's four orders are laid out here in advance, so that they are taken by one load.
constexpr unsigned piece_bits = 12;
constexpr std::uint64_t piece_mask = (std::uint64_t{1} << piece_bits) - 1;
constexpr int pieces_per_draw = 64 / piece_bits;
constexpr std::size_t orders_per_piece = 4;
constexpr std::uint64_t piece_limit = power_of_six(orders_per_piece) * 3;
constexpr int draws_per_batch = 6;

using FourOrders = std::array<BoxOrder, orders_per_piece>;

constexpr std::array<FourOrders, piece_mask + 1> orders_of_piece = [] {
    std::array<FourOrders, piece_mask + 1> table = {};
    for (std::uint64_t piece = 0; piece <= piece_mask; ++piece) {
        std::uint64_t digits = piece % power_of_six(orders_per_piece);
        for (BoxOrder& order : table[piece]) {
            order = BoxOrder(static_cast<int>(digits % BoxOrder::count));
            digits /= BoxOrder::count;
        }
    }
    return table;
}();

static_assert(RandomSource::orders_per_batch == draws_per_batch * pieces_per_draw * orders_per_piece);

}  // namespace

// xoshiro256** by Blackman and Vigna; the state words keep the names of their paper.
// Inline, since a huge game draws here hundreds of millions of times.
inline std::uint64_t RandomSource::next_engine_value()
{
    auto& [s0, s1, s2, s3] = state_;
    const std::uint64_t result = std::rotl(s1 * 5, 7) * 9;
    const std::uint64_t shifted = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= shifted;
    s3 = std::rotl(s3, 45);
    return result;
}

void RandomSource::draw_orders()
{
    if (seed_source_ != nullptr)
        take_seed();
    std::size_t count = 0;
    for (int draw = 0; draw < draws_per_batch; ++draw) {
        std::uint64_t pieces = next_engine_value();
        for (int k = 0; k < pieces_per_draw; ++k, pieces >>= piece_bits) {
            const std::uint64_t piece = pieces & piece_mask;
            // Laid down whether the piece is taken or not, and counted only when it is: a branch here
            // would be mispredicted once in twenty.
            const FourOrders& orders = orders_of_piece[piece];
            std::copy(orders.begin(), orders.end(), order_batch_.begin() + static_cast<std::ptrdiff_t>(count));
            count += piece < piece_limit ? orders_per_piece : 0;
        }
    }
    order_count_ = count;
    next_order_ = 0;
}

void RandomSource::take_seed()
{
    std::uint64_t seed = 0;
    if (const int error = seed_source_(seed))
        throw Failure(std::string("не удалось получить случайное зерно: ") + std::strerror(error));
    seed_source_ = nullptr;
    seed_engine(seed);
}

// SplitMix64 spreads one 64-bit seed over the whole state, as xoshiro's authors advise, so that no
// seed leaves the state all zero.
void RandomSource::seed_engine(std::uint64_t seed)
{
    for (std::uint64_t& word : state_) {
        seed += 0x9e3779b97f4a7c15;
        std::uint64_t mixed = seed;
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
        word = mixed ^ (mixed >> 31);
    }
}

}  // namespace shell_game
