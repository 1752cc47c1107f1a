// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace shell_game {

// Where the engine's seed comes from: fills seed and gives 0, or gives the errno value that kept it
// from doing so.
using SeedSource = int(std::uint64_t& seed);

// The operating system's own generator, asked once: it differs from run to run, and it is there from
// the first instant of a run on every system the program builds for.
[[nodiscard]] int system_seed(std::uint64_t& seed);

}  // namespace shell_game
