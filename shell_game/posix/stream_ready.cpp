// SPDX-License-Identifier: MIT
#include "stream_ready.h"

#include <cerrno>
#include <poll.h>

namespace shell_game {

// Every POSIX system that the program builds for has poll. An error or a hang-up on the descriptor
// ends the wait too: the read or write that follows tells which.
int wait_until_ready(int descriptor, Readiness readiness) noexcept
{
    pollfd stream{descriptor, static_cast<short>(readiness == Readiness::input ? POLLIN : POLLOUT), 0};
    for (;;) {
        const int ready = ::poll(&stream, 1, -1);
        if (ready > 0)
            return 0;
        if (ready < 0 && errno != EINTR)
            return errno;
    }
}

}  // namespace shell_game
