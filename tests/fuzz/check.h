// SPDX-License-Identifier: MIT
#pragma once

// The checks of the fuzz targets: a condition that must hold on every input. One that does not prints
// itself, its place in the target and what the target tells of the moment, then stops the run as a
// crash, which libFuzzer keeps as an input to replay and the replay names.

#include "as_literal.h"

#include <cstdio>
#include <functional>
#include <string>

namespace fuzz {

// What the target is at, such as its place in a transcript; printed after a failed check.
inline std::function<std::string()> whereabouts;

[[noreturn]] inline void check_failed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    if (whereabouts)
        std::fprintf(stderr, "%s\n", whereabouts().c_str());
    std::fflush(stderr);
    __builtin_trap();
}

}  // namespace fuzz

// Variadic, so that a condition may hold commas, as in a braced list.
#define FUZZ_CHECK(...)                                                                                           \
    ((__VA_ARGS__) ? static_cast<void>(0) : fuzz::check_failed(#__VA_ARGS__, __FILE__, __LINE__))
