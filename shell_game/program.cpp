// SPDX-License-Identifier: MIT
#include "program.h"

#include "console.h"
#include "failure.h"
#include "menu.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

namespace shell_game {

namespace {

constexpr std::string_view out_of_memory = "не хватило памяти";

// Writes the report after what the player was shown, when it still can be, on a line of its own, not
// after the prompt that the cursor stands behind, and through the conversion where there is one. Takes
// no memory, so that a report of memory running out comes too.
void report_line(Console* console, Channel& channel, const TextConversion* conversion,
                 std::string_view text) noexcept
{
    if (console != nullptr) {
        try {
            console->flush();
        } catch (const std::exception&) {
        }
    }
    const std::string_view name =
        console != nullptr && console->cursor_after_prompt() ? "\nshell_game: " : "shell_game: ";
    std::array<char, 1024> line;
    const std::size_t length = std::min(name.size() + text.size(), line.size());
    std::copy(name.begin(), name.end(), line.begin());
    std::copy_n(text.begin(), length - name.size(), line.begin() + name.size());
    const std::string_view report(line.data(), length);
    std::array<char, 4096> encoded;
    channel.report(conversion != nullptr ? conversion->convert_into(report, encoded) : report);
}

// what() of a Failure was made when it was thrown. Inputs are quoted a few dozen characters at most, so a
// report never nears the room.
[[nodiscard]] int report_failure(Console* console, Channel& channel, const TextConversion* conversion,
                                 std::string_view what) noexcept
{
    report_line(console, channel, conversion, what);
    return 1;
}

// What the run does when memory runs out: the C++ runtime's own reserve for exceptions is taken from the
// heap before the program starts, and where even that failed, nothing can be thrown. So the run keeps a
// reserve of its own, and the first allocation that fails gives it back, so that std::bad_alloc can be
// thrown and the run reported as any failure is. Where the run could not get its reserve either, or an
// exception finds no memory all the same (the runtime then terminates, with no exception active), the
// run ends here: what the game wrote goes out and the report of memory running out follows it.
class MemoryReserve {
public:
    explicit MemoryReserve(Channel& channel)
        : reserve_(std::malloc(reserve_size)),
          channel_(channel),
          previous_(std::set_new_handler(ran_out)),
          previous_terminate_(std::set_terminate(cannot_throw))
    {
        active_ = this;
        set_report(out_of_memory);
    }
    ~MemoryReserve()
    {
        std::set_terminate(previous_terminate_);
        std::set_new_handler(previous_);
        active_ = nullptr;
        std::free(reserve_);
    }
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // The report of memory running out in the console's encoding, converted while memory is there.
    void convert_report(const TextConversion& conversion) noexcept
    {
        std::array<char, sizeof report_> converted;
        set_report(conversion.convert_into(out_of_memory, converted));
    }
    // The console whose output the run's end writes out before its report.
    void watch(Console* console) noexcept { console_ = console; }

private:
    static constexpr std::size_t reserve_size = 16 * 1024;  // far more than an exception takes

    void set_report(std::string_view report) noexcept
    {
        report_size_ = std::min(report.size(), report_.size());
        std::copy_n(report.begin(), report_size_, report_.begin());
    }

    static void ran_out()
    {
        MemoryReserve& reserve = *active_;
        if (reserve.reserve_ != nullptr) {
            std::free(reserve.reserve_);
            reserve.reserve_ = nullptr;
            throw std::bad_alloc();
        }
        reserve.end_run();
    }

    // The runtime terminates the run where an exception cannot be made, the program never otherwise.
    [[noreturn]] static void cannot_throw() { active_->end_run(); }

    // A write that fails in the flush throws, and where that exception finds no memory either, the
    // runtime terminates again: the flush has emptied the buffer by then, so the second end only reports.
    [[noreturn]] void end_run() noexcept
    {
        // The report was converted while there was memory for it.
        report_line(console_, channel_, nullptr, {report_.data(), report_size_});
        std::exit(1);
    }

    static inline MemoryReserve* active_ = nullptr;
    void* reserve_;
    Channel& channel_;
    std::new_handler previous_;
    std::terminate_handler previous_terminate_;
    Console* console_ = nullptr;
    std::array<char, 128> report_{};
    std::size_t report_size_ = 0;
};

}  // namespace

int run_program(Channel& channel, RandomSource& random, ConversionMaker make_conversion)
{
    MemoryReserve reserve(channel);
    // Out here, so that the report has them whatever part of them was made.
    std::unique_ptr<TextConversion> conversion;
    const TextConversion* report_conversion = nullptr;
    std::unique_ptr<Console> console;
    try {
        if (make_conversion != nullptr)
            conversion = make_conversion();
        report_conversion = conversion.get();
        if (report_conversion != nullptr)
            reserve.convert_report(*report_conversion);
        // The console's buffers are too large for every caller's stack.
        console = std::make_unique<Console>(channel, std::move(conversion));
        reserve.watch(console.get());
        run_menu(*console, random);
        console->flush();
        return 0;
    } catch (const Failure& failure) {
        return report_failure(console.get(), channel, report_conversion, failure.what());
    } catch (const std::bad_alloc&) {
        return report_failure(console.get(), channel, report_conversion, out_of_memory);
    }
}

}  // namespace shell_game
