// SPDX-License-Identifier: MIT
// The least a program can do to write N bytes: 64 KiB writes of a buffer it never fills in. The game's
// speed is measured against it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal_writer BYTES\n");
        return 2;
    }
    static char buffer[64 * 1024];
    unsigned long long left = std::strtoull(argv[1], nullptr, 10);
    while (left > 0) {
        const std::size_t size = left < sizeof buffer ? static_cast<std::size_t>(left) : sizeof buffer;
        const ssize_t put = write(STDOUT_FILENO, buffer, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            std::fprintf(stderr, "minimal_writer: %s\n", std::strerror(errno));
            return 1;
        }
        left -= static_cast<unsigned long long>(put);
    }
    return 0;
}
