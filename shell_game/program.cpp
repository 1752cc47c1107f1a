// SPDX-License-Identifier: MIT
#include "program.h"

#include "console.h"
#include "failure.h"
#include "menu.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

namespace shell_game {

namespace {

// Takes no memory, so that a report of memory running out comes too; what() of a Failure was made when
// it was thrown. Inputs are quoted a few dozen characters at most, so a report never nears the room.
[[nodiscard]] int report_failure(Console* console, Channel& channel, const TextConversion* conversion,
                                 std::string_view what) noexcept
{
    // What the player was shown before the failure stays on the screen, when it still can.
    if (console != nullptr) {
        try {
            console->flush();
        } catch (const std::exception&) {
        }
    }
    // On a line of its own, not after the prompt that the cursor stands behind.
    const std::string_view name =
        console != nullptr && console->cursor_after_prompt() ? "\nshell_game: " : "shell_game: ";
    std::array<char, 1024> line;
    const std::size_t length = std::min(name.size() + what.size(), line.size());
    std::copy(name.begin(), name.end(), line.begin());
    std::copy_n(what.begin(), length - name.size(), line.begin() + name.size());
    const std::string_view report(line.data(), length);
    std::array<char, 4096> encoded;
    channel.report(conversion != nullptr ? conversion->convert_into(report, encoded) : report);
    return 1;
}

}  // namespace

int run_program(Channel& channel, RandomSource& random, ConversionMaker make_conversion)
{
    // Out here, so that the report has them whatever part of them was made.
    std::unique_ptr<TextConversion> conversion;
    const TextConversion* report_conversion = nullptr;
    std::unique_ptr<Console> console;
    try {
        if (make_conversion != nullptr)
            conversion = make_conversion();
        report_conversion = conversion.get();
        // The console's buffers are too large for every caller's stack.
        console = std::make_unique<Console>(channel, std::move(conversion));
        run_menu(*console, random);
        console->flush();
        return 0;
    } catch (const Failure& failure) {
        return report_failure(console.get(), channel, report_conversion, failure.what());
    } catch (const std::bad_alloc&) {
        return report_failure(console.get(), channel, report_conversion, "не хватило памяти");
    }
}

}  // namespace shell_game
