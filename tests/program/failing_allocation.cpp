// SPDX-License-Identifier: MIT
// Loaded into the built program with LD_PRELOAD: the allocation numbered SHELL_GAME_FAILING_ALLOCATION,
// counted from 1 over malloc, calloc and realloc, fails as it would once memory has run out; the others
// are the C library's own. A number followed by + fails that allocation and every one after it, as in a
// process that starts at a hard limit. At exit the count of allocations goes to the file named by
// SHELL_GAME_ALLOCATION_COUNT, so that a test knows how many there are to fail.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// The C library's own allocator, under the names that it exports for such wrappers.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
}

namespace {

unsigned long allocations = 0;
const char* failing = nullptr;  // the number, once read
unsigned long failing_number = 0;
bool failing_after = false;  // every allocation from the number on

// getenv and strtoul take no memory, so they may be asked here.
[[nodiscard]] bool fails_now()
{
    if (failing == nullptr) {
        const char* number = std::getenv("SHELL_GAME_FAILING_ALLOCATION");
        failing = number != nullptr ? number : "0";
        char* end = nullptr;
        failing_number = std::strtoul(failing, &end, 10);
        failing_after = *end == '+';
    }
    ++allocations;
    if (allocations != failing_number && !(failing_after && allocations > failing_number))
        return false;
    errno = ENOMEM;
    return true;
}

__attribute__((destructor)) void write_count()
{
    const char* file = std::getenv("SHELL_GAME_ALLOCATION_COUNT");
    if (file == nullptr)
        return;
    // Written out by hand, so that the C++ library is not loaded beside the program's own.
    char digits[24];
    char* first = digits + sizeof digits;
    unsigned long left = allocations;
    do
        *--first = static_cast<char>('0' + left % 10);
    while ((left /= 10) != 0);
    const auto length = static_cast<std::size_t>(digits + sizeof digits - first);
    const int descriptor = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        if (write(descriptor, first, length) != static_cast<ssize_t>(length))
            static_cast<void>(unlink(file));
        close(descriptor);
    }
}

}  // namespace

// The parameters keep the names of the C library's declarations.
extern "C" void* malloc(std::size_t __size)
{
    return fails_now() ? nullptr : __libc_malloc(__size);
}

extern "C" void* calloc(std::size_t __nmemb, std::size_t __size)
{
    return fails_now() ? nullptr : __libc_calloc(__nmemb, __size);
}

extern "C" void* realloc(void* __ptr, std::size_t __size)
{
    return fails_now() ? nullptr : __libc_realloc(__ptr, __size);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
