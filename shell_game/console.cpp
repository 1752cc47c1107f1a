// SPDX-License-Identifier: MIT
#include "console.h"

#include "failure.h"
#include "quoted.h"

namespace shell_game {

void Console::write_converted_text(Text text)
{
    auto found = converted_texts_.find(text.view().data());
    if (found == converted_texts_.end())
        found = converted_texts_.emplace(text.view().data(), conversion_->convert(text.view())).first;
    write_bytes(found->second);
}

void Console::write_past_buffer(std::string_view bytes)
{
    flush();
    if (bytes.size() <= output_buffer_.size()) {
        write_bytes(bytes);
    } else {
        last_written_ = bytes.back();
        channel_.write(bytes.data(), bytes.size());
    }
}

// A huge game writes billions of order lines, so as many as fit go into the buffer after one check for
// room.
void Console::write_order_lines(std::span<const BoxOrder> orders)
{
    for (;;) {
        // As many as fit; the rest, if any, after the buffer has gone out.
        const std::size_t room = output_room();
        const std::span<const BoxOrder> fitting = orders.size() * box_orders::line_length <= room
                                                      ? orders
                                                      : orders.first(room / box_orders::line_length);
        char* next = output_end_;
        for (const BoxOrder order : fitting) {
            std::memcpy(next, order.line().data(), box_orders::line_length);
            next += box_orders::line_length;
        }
        output_end_ = next;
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
    long_line_.assign(input_buffer_.data() + unread_begin_, unread_end_ - unread_begin_);
    unread_begin_ = unread_end_;
    for (;;) {
        if (!fill_input()) {
            if (long_line_.empty())
                throw Failure("ввод закончился");
            return long_line_;
        }
        const char* begin = input_buffer_.data();
        if (const char* end = find_line_end(begin, begin + unread_end_)) {
            unread_begin_ = static_cast<std::size_t>(end - begin) + 1;
            long_line_.append(begin, static_cast<std::size_t>(end - begin));
            return without_carriage_return(long_line_);
        }
        long_line_.append(begin, unread_end_);
        unread_begin_ = unread_end_;
    }
}

// Refills the input buffer, all of it taken; false once the input has ended. The read may wait for the
// player, so what the player is to see goes out first.
bool Console::fill_input()
{
    if (input_ended_)
        return false;
    flush();
    unread_begin_ = 0;
    unread_end_ = channel_.read(input_buffer_.data(), input_buffer_.size());
    // Windows' console hands over a line at a time, and one that begins with Ctrl+Z ends the input, as
    // the system's own programs take it.
    if (unread_end_ > 0 && input_buffer_[0] == '\x1a' && channel_.ctrl_z_ends_input())
        unread_end_ = 0;
    input_ended_ = unread_end_ == 0;
    return !input_ended_;
}

void Console::flush()
{
    const auto size = static_cast<std::size_t>(output_end_ - output_buffer_.data());
    // Emptied first, so that output lost to a failed write is not tried again.
    output_end_ = output_buffer_.data();
    if (size > 0) {
        last_written_ = output_buffer_[size - 1];
        channel_.write(output_buffer_.data(), size);
    }
}

bool Console::cursor_after_prompt() const noexcept
{
    // Every text but a prompt ends with a line end. A line end that the player typed moved the cursor
    // on; the byte before the unread input is the end of the last line read, unless a read has found
    // the end of the input since.
    const char last_output = output_end_ != output_buffer_.data() ? output_end_[-1] : last_written_;
    const bool line_end_read = unread_begin_ > 0 && input_buffer_[unread_begin_ - 1] == '\n';
    return last_output != '\n' && !line_end_read && channel_.cursor_stays_at_end_of_input();
}

void Console::fail_not_a_number(std::string_view line)
{
    throw Failure("ожидалось целое число, а введено " + quoted(line));
}

}  // namespace shell_game
