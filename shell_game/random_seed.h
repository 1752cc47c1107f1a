// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell_game {

// Where the engine's seed comes from: fills seed and gives 0, or gives the errno value that kept it
// from doing so.
using SeedSource = int(std::uint64_t& seed);

// Reads up to size bytes of randomness, as getrandom does: gives how many came, or -1 with errno set.
using RandomBytes = long (*)(void* buffer, std::size_t size);

// A seed from such a source, asked again when interrupted: gives 0, or the errno value that kept a whole
// seed from coming, EIO for a short answer. On POSIX only, whose system_seed asks getrandom through it.
[[nodiscard]] int seed_from(RandomBytes source, std::uint64_t& seed);

// The operating system's own generator, asked once: it differs from run to run, and it is there from
// the first instant of a run on every system the program builds for.
[[nodiscard]] int system_seed(std::uint64_t& seed);

}  // namespace shell_game
