// SPDX-License-Identifier: MIT
// Loaded into the built program with LD_PRELOAD: the allocations numbered in
// SHELL_GAME_FAILING_ALLOCATION, counted from 1 over malloc, calloc and realloc and listed with commas
// ("1,4"), fail as they would once memory has run out; the others are the C library's own. The last
// number may be followed by + to fail that allocation and every one after it, as in a process that
// starts at a hard limit, or by ~ to fail them too but for what fits in the memory freed since, as in a
// heap at its limit, whose freed memory can be had again. At exit the count of allocations goes to the
// file named by SHELL_GAME_ALLOCATION_COUNT, so that a test knows how many there are to fail.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

// The C library's own allocator, under the names that it exports for such wrappers.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace {

enum class After { none, all, all_but_freed };

unsigned long allocations = 0;
bool read_numbers = false;
constexpr std::size_t most_numbers = 16;
unsigned long failing_numbers[most_numbers];
std::size_t failing_count = 0;
After after = After::none;   // what fails past the last number
std::size_t freed_room = 0;  // bytes freed since the last number, for ~

// getenv and strtoul take no memory, so they may be asked here.
void read_failing_numbers()
{
    read_numbers = true;
    const char* numbers = std::getenv("SHELL_GAME_FAILING_ALLOCATION");
    if (numbers == nullptr)
        return;
    for (;;) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(numbers, &end, 10);
        if (end == numbers || failing_count == most_numbers)
            return;
        failing_numbers[failing_count++] = number;
        after = *end == '+' ? After::all : *end == '~' ? After::all_but_freed : After::none;
        if (*end != ',')
            return;
        numbers = end + 1;
    }
}

[[nodiscard]] bool past_the_last()
{
    return failing_count > 0 && allocations >= failing_numbers[failing_count - 1];
}

// Whether the allocation of size bytes that is being made fails.
[[nodiscard]] bool fails_now(std::size_t size)
{
    if (!read_numbers)
        read_failing_numbers();
    ++allocations;
    bool fails = false;
    for (std::size_t k = 0; k < failing_count; ++k)
        fails = fails || allocations == failing_numbers[k];
    if (past_the_last() && after == After::all)
        fails = true;
    if (past_the_last() && after == After::all_but_freed) {
        fails = size > freed_room;
        if (!fails)
            freed_room -= size;
    }
    if (fails)
        errno = ENOMEM;
    return fails;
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
    return fails_now(__size) ? nullptr : __libc_malloc(__size);
}

extern "C" void* calloc(std::size_t __nmemb, std::size_t __size)
{
    return fails_now(__nmemb * __size) ? nullptr : __libc_calloc(__nmemb, __size);
}

extern "C" void* realloc(void* __ptr, std::size_t __size)
{
    return fails_now(__size) ? nullptr : __libc_realloc(__ptr, __size);
}

extern "C" void free(void* __ptr)
{
    if (__ptr != nullptr && past_the_last() && after == After::all_but_freed)
        freed_room += malloc_usable_size(__ptr);
    __libc_free(__ptr);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
