// SPDX-License-Identifier: MIT
// Preloaded into the built program, gives it the seed named in SHELL_GAME_TEST_SEED (its bytes in hex),
// so that a test can play the game that another build of the program played with that seed.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/random.h>
#include <sys/types.h>

extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned /* flags */)
{
    const char* hex = std::getenv("SHELL_GAME_TEST_SEED");
    if (hex == nullptr || std::strlen(hex) != 2 * length) {
        errno = EIO;
        return -1;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t k = 0; k < length; ++k) {
        const char pair[3] = {hex[2 * k], hex[2 * k + 1], '\0'};
        bytes[k] = static_cast<unsigned char>(std::strtoul(pair, nullptr, 16));
    }
    return static_cast<ssize_t>(length);
}
