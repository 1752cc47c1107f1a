// SPDX-License-Identifier: MIT
#pragma once

#include <new>
#include <stdexcept>

namespace shell_game {

// Ends the run from wherever it is thrown: the program writes what() after its name on standard error
// and exits with status 1. The text is a short Russian phrase with no line end.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Memory that the C library ran out of, taken as operator new takes its own: through the new handler,
// which may free a reserve so that the exception can be made, then std::bad_alloc.
[[noreturn]] inline void fail_out_of_memory()
{
    if (const std::new_handler handler = std::get_new_handler())
        handler();
    throw std::bad_alloc();
}

}  // namespace shell_game
