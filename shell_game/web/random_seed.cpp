// SPDX-License-Identifier: MIT
#include "random_seed.h"

#include <cstddef>
#include <emscripten.h>

// The browser's cryptographic generator, which every browser that runs WebAssembly has.
// clang-format off
EM_JS(void, page_random_bytes, (void* bytes, std::size_t size), {
    crypto.getRandomValues(HEAPU8.subarray(bytes, bytes + size));
});
// clang-format on

namespace shell_game {

int system_seed(std::uint64_t& seed)
{
    page_random_bytes(&seed, sizeof seed);
    return 0;
}

}  // namespace shell_game
