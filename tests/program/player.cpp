// SPDX-License-Identifier: MIT
#include "player.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds time_allowed{30};

// A program built for another processor, which this machine cannot start by itself, starts under the
// emulator that runs the tests.
const std::vector<std::string> emulator_command = {
#ifdef SHELL_GAME_EMULATOR
    SHELL_GAME_EMULATOR
#endif
};

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// In the child. Only a limit that is set is touched, since raising a hard limit takes privilege.
void set_limit(int resource, rlim_t value)
{
    const rlimit soft_and_hard{value, value};
    if (value != RLIM_INFINITY && setrlimit(resource, &soft_and_hard) != 0)
        _exit(126);
}

// In the child. The locale that the program meets is only what the test sets: the runner's own, or a
// LANGUAGE that a desktop sets, would change the program's encoding and the C library's messages.
void clear_locale()
{
    std::vector<std::string> names;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        const std::string_view name = entry.substr(0, entry.find('='));
        if (name.starts_with("LC_") || name == "LANG" || name == "LANGUAGE" || name == "LOCPATH")
            names.emplace_back(name);
    }
    for (const auto& name : names)
        unsetenv(name.c_str());
}

// In the child. The flag is the file description's, so a terminal's three streams share it.
void make_non_blocking()
{
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        const int flags = fcntl(stream, F_GETFL);
        if (flags >= 0 && fcntl(stream, F_SETFL, flags | O_NONBLOCK) != 0)
            _exit(126);
    }
}

// In the child, just before the program starts. A child of a non-interactive shell may have inherited
// SIGINT ignored; the program must meet the default actions of a real console.
[[noreturn]] void start_program(const Launch& launch)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGPIPE, launch.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    std::signal(SIGXFSZ, launch.file_size_limit == RLIM_INFINITY ? SIG_DFL : SIG_IGN);
    set_limit(RLIMIT_FSIZE, launch.file_size_limit);
    set_limit(RLIMIT_AS, launch.address_space_limit);
    if (launch.non_blocking)
        make_non_blocking();
    sigset_t no_signals;
    sigemptyset(&no_signals);
    sigprocmask(SIG_SETMASK, &no_signals, nullptr);
    // Only the three streams, whatever the runner left open, so that the program's own descriptors are
    // numbered as in a shell.
    close_range(3, ~0U, 0);
    clear_locale();
    // A library that the runner preloads (libfaketime, say) may open a file before main and take a
    // closed stream's descriptor, so that the program would read or write that file instead; under an
    // address space limit, its own allocations may fail and report for it.
    if (launch.input == Launch::Input::closed || launch.output == Launch::Output::closed ||
        launch.address_space_limit != RLIM_INFINITY)
        unsetenv("LD_PRELOAD");
    for (const auto& variable : launch.environment)
        putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv;
    for (const auto& word : launch.wrapper)
        argv.push_back(const_cast<char*>(word.c_str()));
    for (const auto& word : emulator_command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(const_cast<char*>(SHELL_GAME_PATH));
    for (const auto& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Without echo and output processing the screen holds exactly the program's own bytes.
void make_plain(int terminal)
{
    termios mode{};
    tcgetattr(terminal, &mode);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(terminal, TCSANOW, &mode);
}

void close_descriptor(int& descriptor)
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

// The last lines of the screen, as they stand.
[[nodiscard]] std::string screen_end(const std::string& output)
{
    constexpr std::size_t shown = 600;
    if (output.size() <= shown)
        return output;
    const std::size_t line_start = output.find('\n', output.size() - shown);
    return "..." + output.substr(line_start == std::string::npos ? output.size() - shown : line_start);
}

}  // namespace

std::string unsure_closed_stream()
{
    std::ifstream preload("/etc/ld.so.preload");
    std::string library;
    if (preload >> library)
        return "/etc/ld.so.preload loads " + library + ", which may take a closed stream's descriptor";
    return {};
}

std::string missing_terminal()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return std::string("no pseudo-terminal: posix_openpt: ") + std::strerror(errno);
    std::string reason;
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    const int terminal = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (terminal < 0)
        reason = std::string("no pseudo-terminal: ") + std::strerror(errno);
    else
        close(terminal);
    close(master);
    return reason;
}

Player::Player(const Launch& launch)
    : typed_on_terminal_(launch.console == Launch::Console::terminal && !launch.input_apart),
      deadline_(std::chrono::steady_clock::now() + time_allowed),
      output_read_limit_(launch.output_read_limit)
{
    // A program that has gone makes our writes fail with EPIPE instead of killing the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (launch.console == Launch::Console::terminal) {
        int errors_pipe[2] = {-1, -1};
        int input_pipe[2] = {-1, -1};
        if ((launch.errors_apart && pipe2(errors_pipe, O_CLOEXEC) != 0) ||
            (launch.input_apart && pipe2(input_pipe, O_CLOEXEC) != 0))
            fail("pipe");
        int master = -1;
        pid_ = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid_ < 0)
            fail("forkpty");
        // Both sides set the mode: the child before the program writes, the parent before it types.
        if (pid_ == 0) {
            make_plain(STDIN_FILENO);
            if (launch.errors_apart)
                dup2(errors_pipe[1], STDERR_FILENO);
            if (launch.input_apart)
                dup2(input_pipe[0], STDIN_FILENO);
            start_program(launch);
        }
        make_plain(master);
        input_descriptor_ = launch.input_apart ? input_pipe[1] : master;
        output_descriptor_ = launch.input_apart ? master : fcntl(master, F_DUPFD_CLOEXEC, 0);
        close_descriptor(errors_pipe[1]);
        close_descriptor(input_pipe[0]);
        errors_descriptor_ = errors_pipe[0];
        return;
    }
    int input_pipe[2], output_pipe[2], errors_pipe[2];
    if (pipe2(input_pipe, O_CLOEXEC) != 0 || pipe2(output_pipe, O_CLOEXEC) != 0 ||
        pipe2(errors_pipe, O_CLOEXEC) != 0)
        fail("pipe");
    if (launch.output == Launch::Output::file && (output_file_ = memfd_create("output", MFD_CLOEXEC)) < 0)
        fail("memfd_create");
    pid_ = fork();
    if (pid_ < 0)
        fail("fork");
    if (pid_ == 0) {
        if (launch.input == Launch::Input::pipe)
            dup2(input_pipe[0], STDIN_FILENO);
        else
            close(STDIN_FILENO);
        dup2(errors_pipe[1], STDERR_FILENO);
        if (launch.output == Launch::Output::pipe)
            dup2(output_pipe[1], STDOUT_FILENO);
        else if (launch.output == Launch::Output::dev_full)
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        else if (launch.output == Launch::Output::file)
            dup2(output_file_, STDOUT_FILENO);
        else
            close(STDOUT_FILENO);
        start_program(launch);
    }
    close(input_pipe[0]);
    close(output_pipe[1]);
    close(errors_pipe[1]);
    input_descriptor_ = input_pipe[1];
    if (launch.output == Launch::Output::file)
        close(output_pipe[0]);
    else
        output_descriptor_ = output_pipe[0];
    errors_descriptor_ = errors_pipe[0];
}

Player::~Player()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close_descriptor(input_descriptor_);
    close_descriptor(output_descriptor_);
    close_descriptor(errors_descriptor_);
    close_descriptor(output_file_);
}

int Player::milliseconds_left() const
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits up to timeout_ms for output and takes what has come; false once no output stream is open.
bool Player::read_some(int timeout_ms)
{
    pollfd streams[2] = {{output_descriptor_, POLLIN, 0}, {errors_descriptor_, POLLIN, 0}};
    if (output_descriptor_ < 0 && errors_descriptor_ < 0)
        return false;
    if (poll(streams, 2, timeout_ms) < 0 && errno != EINTR)
        fail("poll");
    for (int k = 0; k < 2; ++k) {
        if (streams[k].fd < 0 || streams[k].revents == 0)
            continue;
        char buffer[65536];
        const ssize_t got = read(streams[k].fd, buffer, sizeof buffer);
        if (got > 0) {
            (k == 0 ? output_ : errors_).append(buffer, static_cast<std::size_t>(got));
            if (k == 0 && output_.size() >= output_read_limit_)
                close_descriptor(output_descriptor_);
        } else if (got == 0 || errno != EINTR)  // the end, or EIO on a terminal whose program has gone
            close_descriptor(k == 0 ? output_descriptor_ : errors_descriptor_);
    }
    return true;
}

// The program is single-threaded and writes all it has shown before a read waits, so once it sleeps in a
// read of its standard input, or in a poll for it when the input is non-blocking, the screen holds all
// that it will show until it is typed to. Linux tells what system call a process sleeps in; a program
// under an emulator makes the host's calls, whose numbers are not this build's, and where nothing can
// be told the deadline alone ends the wait.
bool Player::waits_for_input() const
{
    if (!emulator_command.empty())
        return false;
    const std::string process = "/proc/" + std::to_string(pid_);
    std::ifstream call(process + "/syscall");
    long number = -1;
    std::string first, second;
    if (!(call >> number >> first >> second))
        return false;
    if (number == SYS_read)
        return first == "0x0";
#ifdef SYS_poll
    const bool polls = number == SYS_poll || number == SYS_ppoll;
#else
    const bool polls = number == SYS_ppoll;
#endif
    // The program polls one descriptor at a time: the one in its memory at the first argument.
    if (!polls || second != "0x1")
        return false;
    pollfd stream{};
    std::ifstream memory(process + "/mem", std::ios::binary);
    memory.seekg(static_cast<std::streamoff>(std::stoull(first, nullptr, 16)));
    memory.read(reinterpret_cast<char*>(&stream), sizeof stream);
    return memory && stream.fd == STDIN_FILENO && (stream.events & POLLIN) != 0;
}

testing::AssertionResult Player::wait_for(std::string_view text)
{
    // Bytes that the program wrote before its read may still be on their way through a terminal, so it
    // must be seen waiting for input with nothing more come for this long.
    constexpr int settled_ms = 3000;
    constexpr int poll_ms = 100;
    int quiet_ms = 0;
    const char* lost = nullptr;
    while (lost == nullptr && !std::string_view(output_).ends_with(text)) {
        const std::size_t had = output_.size();
        if (milliseconds_left() == 0) {
            lost = "the deadline has passed";
        } else if (!read_some(std::min(milliseconds_left(), poll_ms))) {
            lost = "the program has ended";
        } else {
            quiet_ms = output_.size() > had || !waits_for_input() ? 0 : quiet_ms + poll_ms;
            if (quiet_ms >= settled_ms)
                lost = "the program waits for input";
        }
    }
    if (lost == nullptr)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << lost << ", and the screen does not end with\n"
                                       << text << "\n---- the end of the screen ----\n"
                                       << screen_end(output_) << "\n---- ----";
}

bool Player::type(std::string_view bytes)
{
    // Output is taken in while typing, so that neither side can stall on a full pipe.
    while (!bytes.empty() && input_descriptor_ >= 0) {
        pollfd streams[3] = {
            {input_descriptor_, POLLOUT, 0}, {output_descriptor_, POLLIN, 0}, {errors_descriptor_, POLLIN, 0}};
        const int ready = poll(streams, 3, milliseconds_left());
        if (ready < 0 && errno != EINTR)
            fail("poll");
        if (ready == 0)
            throw std::runtime_error("the program takes no input");
        if ((streams[1].revents | streams[2].revents) != 0)
            read_some(0);
        if ((streams[0].revents & (POLLERR | POLLHUP)) != 0)
            return false;  // the program has stopped reading
        if ((streams[0].revents & POLLOUT) == 0)
            continue;
        const ssize_t put = write(input_descriptor_, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
        if (put > 0)
            bytes.remove_prefix(static_cast<std::size_t>(put));
        else if (errno == EPIPE)
            return false;
        else if (errno != EINTR && errno != EAGAIN)
            fail("write to the program");
    }
    return bytes.empty();
}

void Player::end_input()
{
    if (typed_on_terminal_)
        type("\x04");
    else
        close_descriptor(input_descriptor_);
}

bool Player::wait_until_reading() const
{
    // /proc shows the call a process is blocked in: its number, then its arguments, the descriptor first.
    const std::string reading = std::to_string(SYS_read) + " 0x0 ";
    const std::string process = "/proc/" + std::to_string(pid_);
    while (milliseconds_left() > 0) {
        std::string call, state;
        std::getline(std::ifstream(process + "/syscall"), call);
        std::getline(std::ifstream(process + "/stat"), state);
        if (call.starts_with(reading))
            return true;
        // The state follows the name, which is in parentheses.
        const auto name_end = state.rfind(')');
        if (name_end == std::string::npos || state.substr(name_end + 2, 1) == "Z")
            return false;
        usleep(1000);
    }
    return false;
}

int Player::finish()
{
    while (milliseconds_left() > 0 && read_some(std::min(milliseconds_left(), 1000))) {
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(pid_, &status, WNOHANG, &usage);
        if (ended == pid_)
            break;
        if (ended < 0)
            fail("waitpid");
        if (milliseconds_left() == 0)
            kill(pid_, SIGKILL);  // a hang: the status then tells of the kill
        usleep(10'000);
    }
    pid_ = -1;
    peak_memory_kib_ = usage.ru_maxrss;
    for (const timeval& time : {usage.ru_utime, usage.ru_stime})
        processor_time_ += std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    close_descriptor(input_descriptor_);
    if (output_file_ >= 0) {
        char buffer[65536];
        ssize_t got = 0;
        for (off_t offset = 0; (got = pread(output_file_, buffer, sizeof buffer, offset)) > 0; offset += got)
            output_.append(buffer, static_cast<std::size_t>(got));
        if (got < 0)
            fail("read the output file");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Outcome play(std::string_view input, const Launch& launch)
{
    Player player(launch);
    player.type(input);
    player.end_input();
    const int status = player.finish();
    return {status, player.output(), player.errors()};
}
