// SPDX-License-Identifier: MIT
#include "console.h"

#include "failure.h"
#include "report.h"

namespace shell_game {

namespace {

// The first line feed in [begin, end), or nullptr. The player's lines are mostly a few bytes long,
// and a plain loop over those finds the end sooner than a call to memchr does.
const char* find_line_end(const char* begin, const char* end)
{
    constexpr std::ptrdiff_t short_line = 16;
    const char* const short_end = end - begin > short_line ? begin + short_line : end;
    for (const char* p = begin; p != short_end; ++p) {
        if (*p == '\n')
            return p;
    }
    return static_cast<const char*>(std::memchr(short_end, '\n', static_cast<std::size_t>(end - short_end)));
}

}  // namespace

std::string_view Console::ask_line(Text prompt)
{
    say(prompt);
    long_line_.clear();
    for (;;) {
        const char* begin = in_.data() + in_begin_;
        const std::size_t available = in_end_ - in_begin_;
        if (const char* end = find_line_end(begin, begin + available)) {
            in_begin_ += static_cast<std::size_t>(end - begin) + 1;
            std::string_view line(begin, static_cast<std::size_t>(end - begin));
            if (!long_line_.empty()) {
                long_line_.append(line);
                line = long_line_;
            }
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            return line;
        }
        long_line_.append(begin, available);
        if (!fill_input()) {
            if (long_line_.empty())
                throw Failure("ввод закончился");
            return long_line_;
        }
    }
}

WholeNumber Console::ask_number(Text prompt)
{
    const std::string_view line = ask_line(prompt);
    if (const auto number = read_whole_number(line))
        return *number;
    throw Failure("ожидалось целое число, а введено " + quoted(line));
}

void Console::flush()
{
    const auto size = static_cast<std::size_t>(out_next_ - out_.data());
    // Emptied first, so that output lost to a failed write is not tried again.
    out_next_ = out_.data();
    if (size > 0)
        channel_.write(out_.data(), size);
}

void Console::say_converted(Text text)
{
    auto found = converted_.find(text.view().data());
    if (found == converted_.end())
        found = converted_.emplace(text.view().data(), conversion_->convert(text.view())).first;
    write(found->second);
}

void Console::write_past_buffer(std::string_view text)
{
    flush();
    if (text.size() <= out_.size())
        write(text);
    else
        channel_.write(text.data(), text.size());
}

// Refills the empty input buffer; false once the input has ended.
bool Console::fill_input()
{
    if (input_ended_)
        return false;
    flush();
    in_begin_ = 0;
    in_end_ = channel_.read(in_.data(), in_.size());
    input_ended_ = in_end_ == 0;
    return !input_ended_;
}

}  // namespace shell_game
