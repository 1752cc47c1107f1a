// SPDX-License-Identifier: MIT
// The quickest plain way to make a game's order lines: a xoshiro256** engine, four orders from each
// 12-bit piece of a draw (pieces at or above 3 * 6^4 passed over), lines copied from a table, 64 KiB
// writes. The game's shuffles are measured against it.

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t line_length = 18;
constexpr std::size_t write_size = 64 * 1024;

constexpr std::array<std::array<char, 32>, 6> lines = [] {
    std::array<std::array<char, 32>, 6> table = {};
    for (std::size_t number = 0; number < 6; ++number) {
        std::array<char, 3> a = {'1', '2', '3'};
        std::swap(a[0], a[number / 2]);
        if (number % 2 != 0)
            std::swap(a[1], a[2]);
        table[number] = {'\t', ' ',  '[', '\'', a[0], '\'', ',',  ' ', '\'',
                         a[1], '\'', ',', ' ',  '\'', a[2], '\'', ']', '\n'};
    }
    return table;
}();

// Four orders, base-6 digits of the piece modulo 6^4, for every 12-bit piece.
constexpr std::array<std::array<std::uint8_t, 4>, 4096> orders_of_piece = [] {
    std::array<std::array<std::uint8_t, 4>, 4096> table = {};
    for (std::size_t piece = 0; piece < table.size(); ++piece) {
        std::size_t digits = piece % 1296;
        for (std::uint8_t& order : table[piece]) {
            order = static_cast<std::uint8_t>(digits % 6);
            digits /= 6;
        }
    }
    return table;
}();

void write_all(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = write(STDOUT_FILENO, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            std::fprintf(stderr, "plain_generator: %s\n", std::strerror(errno));
            std::exit(1);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plain_generator LINES\n");
        return 2;
    }
    unsigned long long left = std::strtoull(argv[1], nullptr, 10);
    std::array<std::uint64_t, 4> state = {0x9e3779b97f4a7c15, 0xbf58476d1ce4e5b9, 0x94d049bb133111eb, 1};
    // Room past the 64 KiB for the lines of one draw, which are written out with the next 64 KiB.
    static char buffer[write_size + 20 * line_length];
    std::size_t used = 0;
    while (left > 0) {
        const std::uint64_t result = std::rotl(state[1] * 5, 7) * 9;
        const std::uint64_t shifted = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= shifted;
        state[3] = std::rotl(state[3], 45);
        std::size_t made = 0;
        for (int k = 0; k < 5; ++k) {
            const std::uint64_t piece = (result >> (12 * k)) & 0xfff;
            // Copied whether the piece is taken or not, and kept only when it is: no branch to mispredict.
            for (std::size_t place = 0; place < 4; ++place)
                std::memcpy(buffer + used + (made + place) * line_length,
                            lines[orders_of_piece[piece][place]].data(), line_length);
            made += piece < 3 * 1296 ? 4 : 0;
        }
        if (made > left)
            made = static_cast<std::size_t>(left);
        used += made * line_length;
        left -= made;
        if (used >= write_size) {
            write_all(buffer, write_size);
            used -= write_size;
            std::memcpy(buffer, buffer + write_size, used);
        }
    }
    write_all(buffer, used);
    return 0;
}
