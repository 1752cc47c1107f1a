// SPDX-License-Identifier: MIT
#include "random_seed.h"

#include <cerrno>
#include <windows.h>

#include <bcrypt.h>

namespace shell_game {

int system_seed(std::uint64_t& seed)
{
    // The system's preferred generator needs no handle, so the only failures are bad arguments; their
    // NTSTATUS has no errno value, and EIO stands for it.
    const NTSTATUS status =
        BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return status < 0 ? EIO : 0;
}

}  // namespace shell_game
