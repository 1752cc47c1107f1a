// SPDX-License-Identifier: MIT
#include "player.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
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
void limit(int resource, rlim_t most)
{
    const rlimit both{most, most};
    if (most != RLIM_INFINITY && setrlimit(resource, &both) != 0)
        _exit(126);
}

// In the child, just before the program starts. A child of a non-interactive shell may have inherited
// SIGINT ignored; the program must meet the default actions of a real console.
[[noreturn]] void start_program(const Launch& launch)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGPIPE, launch.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    std::signal(SIGXFSZ, launch.file_size_limit == RLIM_INFINITY ? SIG_DFL : SIG_IGN);
    limit(RLIMIT_FSIZE, launch.file_size_limit);
    limit(RLIMIT_AS, launch.address_space_limit);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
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

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

Player::Player(const Launch& launch)
    : terminal_(launch.console == Launch::Console::terminal),
      deadline_(std::chrono::steady_clock::now() + time_allowed),
      output_read_limit_(launch.output_read_limit)
{
    // A program that has gone makes our writes fail with EPIPE instead of killing the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (terminal_) {
        int master = -1;
        pid_ = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid_ < 0)
            fail("forkpty");
        // Both sides set the mode: the child before the program writes, the parent before it types.
        if (pid_ == 0) {
            make_plain(STDIN_FILENO);
            start_program(launch);
        }
        make_plain(master);
        input_ = master;
        output_fd_ = fcntl(master, F_DUPFD_CLOEXEC, 0);
        return;
    }
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        fail("pipe");
    if (launch.output == Launch::Output::file && (output_file_ = memfd_create("output", MFD_CLOEXEC)) < 0)
        fail("memfd_create");
    pid_ = fork();
    if (pid_ < 0)
        fail("fork");
    if (pid_ == 0) {
        if (launch.input == Launch::Input::pipe)
            dup2(in[0], STDIN_FILENO);
        else
            close(STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (launch.output == Launch::Output::pipe)
            dup2(out[1], STDOUT_FILENO);
        else if (launch.output == Launch::Output::dev_full)
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        else if (launch.output == Launch::Output::file)
            dup2(output_file_, STDOUT_FILENO);
        else
            close(STDOUT_FILENO);
        start_program(launch);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    if (launch.output == Launch::Output::file)
        close(out[0]);
    else
        output_fd_ = out[0];
    errors_fd_ = err[0];
}

Player::~Player()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close_fd(input_);
    close_fd(output_fd_);
    close_fd(errors_fd_);
    close_fd(output_file_);
}

int Player::milliseconds_left() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits up to timeout_ms for output and takes what has come; false once no output stream is open.
bool Player::read_some(int timeout_ms)
{
    pollfd fds[2] = {{output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}};
    if (output_fd_ < 0 && errors_fd_ < 0)
        return false;
    if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR)
        fail("poll");
    for (int k = 0; k < 2; ++k) {
        if (fds[k].fd < 0 || fds[k].revents == 0)
            continue;
        char buffer[65536];
        const ssize_t got = read(fds[k].fd, buffer, sizeof buffer);
        if (got > 0) {
            (k == 0 ? output_ : errors_).append(buffer, static_cast<std::size_t>(got));
            if (k == 0 && output_.size() >= output_read_limit_)
                close_fd(output_fd_);
        } else if (got == 0 || errno != EINTR)  // the end, or EIO on a terminal whose program has gone
            close_fd(k == 0 ? output_fd_ : errors_fd_);
    }
    return true;
}

bool Player::wait_for(std::string_view text)
{
    while (!std::string_view(output_).ends_with(text)) {
        const int left = milliseconds_left();
        if (left == 0 || !read_some(left))
            return false;
    }
    return true;
}

bool Player::type(std::string_view bytes)
{
    // Output is taken in while typing, so that neither side can stall on a full pipe.
    while (!bytes.empty() && input_ >= 0) {
        pollfd fds[3] = {{input_, POLLOUT, 0}, {output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}};
        const int ready = poll(fds, 3, milliseconds_left());
        if (ready < 0 && errno != EINTR)
            fail("poll");
        if (ready == 0)
            throw std::runtime_error("the program takes no input");
        if ((fds[1].revents | fds[2].revents) != 0)
            read_some(0);
        if ((fds[0].revents & (POLLERR | POLLHUP)) != 0)
            return false;  // the program has stopped reading
        if ((fds[0].revents & POLLOUT) == 0)
            continue;
        const ssize_t put = write(input_, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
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
    if (terminal_)
        type("\x04");
    else
        close_fd(input_);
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
    close_fd(input_);
    if (output_file_ >= 0) {
        char buffer[65536];
        ssize_t got = 0;
        for (off_t at = 0; (got = pread(output_file_, buffer, sizeof buffer, at)) > 0; at += got)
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
