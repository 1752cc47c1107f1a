// SPDX-License-Identifier: MIT
#include "random_seed.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace shell_game {

namespace {

// A kernel older than getrandom, or a sandbox that forbids it, still has /dev/urandom.
[[nodiscard]] int urandom_seed(std::uint64_t& seed)
{
    int urandom = -1;
    do
        urandom = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    while (urandom < 0 && errno == EINTR);
    if (urandom < 0)
        return errno;
    ssize_t got = 0;
    do
        got = ::read(urandom, &seed, sizeof seed);
    while (got < 0 && errno == EINTR);
    const int error = got < 0 ? errno : EIO;
    ::close(urandom);
    return got == static_cast<ssize_t>(sizeof seed) ? 0 : error;
}

}  // namespace

int system_seed(std::uint64_t& seed)
{
    // Up to 256 bytes come whole once the kernel's generator is ready; only the wait for it at early
    // boot can be interrupted.
    ssize_t got = 0;
    do
        got = ::getrandom(&seed, sizeof seed, 0);
    while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof seed))
        return 0;
    if (got < 0 && errno == ENOSYS)
        return urandom_seed(seed);
    return got < 0 ? errno : EIO;
}

}  // namespace shell_game
