// SPDX-License-Identifier: MIT
#include "random_seed.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace shell_game {

namespace {

[[nodiscard]] long kernel_random_bytes(void* buffer, std::size_t size)
{
    return ::getrandom(buffer, size, 0);
}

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

int seed_from(RandomBytes source, std::uint64_t& seed)
{
    long got = 0;
    do
        got = source(&seed, sizeof seed);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return errno;
    return got == static_cast<long>(sizeof seed) ? 0 : EIO;
}

int system_seed(std::uint64_t& seed)
{
    // Up to 256 bytes come whole once the kernel's generator is ready; only the wait for it at early
    // boot can be interrupted.
    const int error = seed_from(kernel_random_bytes, seed);
    return error == ENOSYS ? urandom_seed(seed) : error;
}

}  // namespace shell_game
