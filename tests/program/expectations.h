// SPDX-License-Identifier: MIT
#pragma once

// Checks of text that say what they expected and what came, in a few lines: a text line by line, its
// end or its start; tests/program/fails_with.h checks a Failure and its report the same way. Each gives an
// assertion result, so that it reads EXPECT_TRUE(same_text(output, expected)), or ASSERT_TRUE in a loop
// that should stop at the first case that fails.

#include "as_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace expectations {

// Whether text is expected, byte for byte; if not, the first line where they part, with the line before
// it, rather than both texts whole.
[[nodiscard]] inline testing::AssertionResult same_text(std::string_view text, std::string_view expected)
{
    if (text == expected)
        return testing::AssertionSuccess();
    const auto parted = std::mismatch(text.begin(), text.end(), expected.begin(), expected.end());
    const auto parted_at = static_cast<std::size_t>(parted.first - text.begin());
    const std::size_t line_start = parted_at == 0 ? 0 : text.rfind('\n', parted_at - 1) + 1;
    const std::size_t previous_start = line_start < 2 ? 0 : text.rfind('\n', line_start - 2) + 1;
    const auto line_number =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(line_start), '\n') + 1;
    const auto line_of = [&](std::string_view whole) {
        const std::size_t end = whole.find('\n', line_start);
        return whole.substr(line_start,
                            end == std::string_view::npos ? std::string_view::npos : end + 1 - line_start);
    };
    testing::AssertionResult result = testing::AssertionFailure();
    result << "the texts part at line " << line_number << ", byte " << parted_at << " (" << text.size()
           << " bytes against " << expected.size() << " expected)\n";
    if (line_start > 0)
        result << "  the line before: " << as_literal(text.substr(previous_start, line_start - previous_start))
               << "\n";
    return result << "  the line:        " << as_literal(line_of(text)) << "\n"
                  << "  expected:        " << as_literal(line_of(expected));
}

// Whether text ends with ending; if not, as much of text's end as the ending is long, and a little more.
[[nodiscard]] inline testing::AssertionResult ends_with(std::string_view text, std::string_view ending)
{
    if (text.ends_with(ending))
        return testing::AssertionSuccess();
    const std::size_t shown_size = std::min(text.size(), ending.size() + 40);
    return testing::AssertionFailure() << "the text of " << text.size() << " bytes ends\n  "
                                       << as_literal(text.substr(text.size() - shown_size)) << "\nnot with\n  "
                                       << as_literal(ending);
}

// Whether text starts with start; if not, as much of text's start as the start is long, and a little more.
[[nodiscard]] inline testing::AssertionResult starts_with(std::string_view text, std::string_view start)
{
    if (text.starts_with(start))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the text of " << text.size() << " bytes starts\n  "
                                       << as_literal(text.substr(0, start.size() + 40)) << "\nnot with\n  "
                                       << as_literal(start);
}

}  // namespace expectations
