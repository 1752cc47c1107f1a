// SPDX-License-Identifier: MIT
#pragma once

#include "failure.h"
#include "shown.h"

#include <gtest/gtest.h>

#include <string_view>

namespace expectations {

// Whether the statement ends the run with the Failure whose report is what.
template <typename Statement>
[[nodiscard]] testing::AssertionResult fails_with(Statement statement, std::string_view what)
{
    try {
        statement();
    } catch (const shell_game::Failure& failure) {
        if (failure.what() == what)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the Failure " << shown(failure.what()) << " came, where " << shown(what) << " was expected";
    }
    return testing::AssertionFailure() << "no Failure came, where " << shown(what) << " was expected";
}

}  // namespace expectations
