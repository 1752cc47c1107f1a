// SPDX-License-Identifier: MIT
#pragma once

// Runs the built program the way a player or a script does: on pipes or on a pseudo-terminal of its
// own, answering each prompt only once it is on the screen. Every wait of one player ends by a single
// deadline, 30 seconds after the program starts, so a program that hangs fails its test instead of
// stalling the suite.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct Launch {
    enum class Console { pipes, terminal };
    enum class Input { pipe, closed };
    // file: a file in memory, read back by finish(), so that a limit on file size applies to it.
    enum class Output { pipe, dev_full, closed, file };

    Console console = Console::pipes;
    Input input = Input::pipe;     // with pipes only
    Output output = Output::pipe;  // with pipes only
    // The reader of the output goes away once this many bytes have come, as `| head -c N` does.
    std::size_t output_read_limit = SIZE_MAX;
    bool ignore_sigpipe = false;  // as a parent that ignores SIGPIPE leaves it
    // The program's three streams non-blocking, as Node's child processes get them, or a terminal that
    // another program left so.
    bool non_blocking = false;
    bool errors_apart = false;  // on a terminal, standard error into a pipe of its own, as `2>log`
    bool input_apart = false;   // on a terminal, standard input from a pipe of its own, as `printf … |`
    // As `ulimit -f`, in bytes, with SIGXFSZ ignored, so that a write past the limit fails with EFBIG.
    rlim_t file_size_limit = RLIM_INFINITY;
    rlim_t address_space_limit = RLIM_INFINITY;  // as `ulimit -v`, in bytes
    std::vector<std::string> wrapper;            // a command that runs the program, such as a memory checker
    std::vector<std::string> arguments;          // after the program's name
    std::vector<std::string> environment;        // NAME=VALUE, added to the test's own without its locale
};

// Why this machine gives a test no pseudo-terminal to play on, as a build chroot without /dev/pts may
// not; empty where it gives one.
[[nodiscard]] std::string missing_terminal();

// Why a closed standard stream cannot be promised here: a library that the system preloads into every
// program (/etc/ld.so.preload) may open a file before main and take its descriptor. Empty where the
// program meets it closed; a library preloaded through LD_PRELOAD is kept from such a program.
[[nodiscard]] std::string unsure_closed_stream();

class Player {
public:
    explicit Player(const Launch& launch = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Reads output until all of it ends with text. It fails, showing the end of the screen, once the text
    // can no longer come: the program has ended, or it waits for input (where Linux tells that), or the
    // deadline has passed.
    [[nodiscard]] testing::AssertionResult wait_for(std::string_view text);
    // Types the bytes as they stand; type_line adds the Enter. False if the program stops taking input.
    bool type(std::string_view bytes);
    bool type_line(std::string_view line) { return type(std::string(line) + "\n"); }
    // The end of the input: the pipe closed, or Ctrl+D on the terminal.
    void end_input();
    // Ctrl+C on the terminal.
    void interrupt() { type("\x03"); }
    // Waits until the process started, such as a launcher, is blocked reading its standard input: true,
    // or false once it has ended or the deadline has passed.
    [[nodiscard]] bool wait_until_reading() const;
    // Reads the rest of the output and waits for the end: the exit status, or 128 + the signal's number.
    // A program still running at the deadline is killed.
    [[nodiscard]] int finish();

    [[nodiscard]] const std::string& output() const { return output_; }
    [[nodiscard]] const std::string& errors() const { return errors_; }
    // The program's peak resident memory in KiB, once finish() has returned. It counts the memory that
    // the test held when it started the program, since the program begins as a copy of the test.
    [[nodiscard]] long peak_memory_kib() const { return peak_memory_kib_; }
    // The processor time that the program spent, in user and system time, once finish() has returned.
    [[nodiscard]] std::chrono::microseconds processor_time() const { return processor_time_; }

private:
    bool read_some(int timeout_ms);
    [[nodiscard]] bool waits_for_input() const;
    [[nodiscard]] int milliseconds_left() const;

    bool typed_on_terminal_ = false;  // the input is the terminal's, ended by Ctrl+D
    std::chrono::steady_clock::time_point deadline_;
    pid_t pid_ = -1;
    // Our ends of the program's streams, and the file in memory that takes its output.
    int input_descriptor_ = -1;
    int output_descriptor_ = -1;
    int errors_descriptor_ = -1;
    int output_file_ = -1;
    std::size_t output_read_limit_;
    long peak_memory_kib_ = 0;
    std::chrono::microseconds processor_time_{};
    std::string output_;
    std::string errors_;
};

struct Outcome {
    int status = -1;
    std::string output;
    std::string errors;
};

// Feeds the whole input at once, then ends it, and collects everything.
[[nodiscard]] Outcome play(std::string_view input, const Launch& launch = {});
