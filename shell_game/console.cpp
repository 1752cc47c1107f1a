// SPDX-License-Identifier: MIT
#include "console.h"

#include "failure.h"
#include "quoted.h"

namespace shell_game {

void Console::write_order_lines(std::span<const BoxOrder> orders)
{
    for (;;) {
        // As many as fit; the rest, if any, after the buffer has gone out.
        const auto room = static_cast<std::size_t>(out_.data() + out_.size() - out_next_);
        const std::span<const BoxOrder> fitting =
            orders.size() * box_orders::line_length <= room ? orders : orders.first(room / box_orders::line_length);
        char* next = out_next_;
        for (const BoxOrder order : fitting) {
            std::memcpy(next, order.line().data(), box_orders::line_length);
            next += box_orders::line_length;
        }
        out_next_ = next;
        orders = orders.subspan(fitting.size());
        if (orders.empty())
            return;
        flush();
    }
}

// A line that the buffer does not hold whole: its start, if any, is kept aside while the input is
// read on.
std::string_view Console::read_line_past_buffer()
{
    long_line_.assign(in_.data() + in_begin_, in_end_ - in_begin_);
    in_begin_ = in_end_;
    for (;;) {
        if (!fill_input()) {
            if (long_line_.empty())
                throw Failure("ввод закончился");
            return long_line_;
        }
        const char* begin = in_.data();
        if (const char* end = find_line_end(begin, begin + in_end_)) {
            in_begin_ = static_cast<std::size_t>(end - begin) + 1;
            long_line_.append(begin, static_cast<std::size_t>(end - begin));
            return without_return(long_line_);
        }
        long_line_.append(begin, in_end_);
        in_begin_ = in_end_;
    }
}

void Console::not_a_number(std::string_view line)
{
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

// Refills the input buffer, all of it taken; false once the input has ended.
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
