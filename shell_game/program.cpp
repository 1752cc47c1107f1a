// SPDX-License-Identifier: MIT
#include "program.h"

#include "console.h"
#include "failure.h"
#include "menu.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

namespace shell_game {

namespace {

[[nodiscard]] int report_failure(Console& console, Channel& channel, const std::string& what)
{
    // What the player was shown before the failure stays on the screen, when it still can.
    try {
        console.flush();
    } catch (const Failure&) {
    }
    // On a line of its own, not after the prompt that the cursor stands behind.
    channel.report(console.encoded((console.cursor_after_prompt() ? "\nshell_game: " : "shell_game: ") + what));
    return 1;
}

}  // namespace

int run_program(Channel& channel, RandomSource& random, std::unique_ptr<TextConversion> conversion)
{
    // The console's buffers are too large for every caller's stack.
    const auto console = std::make_unique<Console>(channel, std::move(conversion));
    try {
        run_menu(*console, random);
        console->flush();
        return 0;
    } catch (const Failure& failure) {
        return report_failure(*console, channel, failure.what());
    } catch (const std::bad_alloc&) {
        return report_failure(*console, channel, "не хватило памяти");
    }
}

}  // namespace shell_game
