// SPDX-License-Identifier: MIT
// What the tests were built for, which the program shares: the tests build with the program's flags.
#pragma once

namespace build_kind {

// Whether the program runs under AddressSanitizer, whose allocator stands in for the C library's and
// keeps freed memory aside for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// Whether the program runs under qemu-user, whose address space and system calls are the emulator's.
#ifdef SHELL_GAME_EMULATOR
constexpr bool emulated = true;
#else
constexpr bool emulated = false;
#endif

}  // namespace build_kind
