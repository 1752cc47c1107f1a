// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace shell_game {

// Ends the run from wherever it is thrown: the program writes what() after its name on standard error
// and exits with status 1. The text is a short Russian phrase with no line end.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace shell_game
