// SPDX-License-Identifier: MIT
#pragma once

namespace shell_game {

// What a stream is waited for: input to read, or room to write into.
enum class Readiness { input, room };

// Waits until a descriptor whose read or write gave EAGAIN, as one that its parent left non-blocking
// does, is ready for it again, and leaves its flags as they were: the parent shares them. Gives 0, or
// the errno value that kept it from waiting. Where the standard streams always block (Windows), no read
// or write asks for it, and it gives EAGAIN back.
[[nodiscard]] int wait_until_ready(int descriptor, Readiness readiness) noexcept;

}  // namespace shell_game
