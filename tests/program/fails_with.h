// SPDX-License-Identifier: MIT
#pragma once

#include "as_literal.h"
#include "failure.h"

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
        return testing::AssertionFailure() << "the Failure " << as_literal(failure.what()) << " came, where "
                                           << as_literal(what) << " was expected";
    }
    return testing::AssertionFailure() << "no Failure came, where " << as_literal(what) << " was expected";
}

}  // namespace expectations
