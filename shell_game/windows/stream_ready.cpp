// SPDX-License-Identifier: MIT
#include "stream_ready.h"

#include <cerrno>

namespace shell_game {

// Windows' consoles, pipes and files block, so a read or write never gives EAGAIN to wait after.
int wait_until_ready(int /*descriptor*/, Readiness /*readiness*/) noexcept
{
    return EAGAIN;
}

}  // namespace shell_game
