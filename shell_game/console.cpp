// SPDX-License-Identifier: MIT
#include "console.h"

#include "failure.h"
#include "quoted.h"

#include <algorithm>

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

// A line that the buffer does not hold whole: its start, if any, and then each buffer that the input
// refills, up to the line end. A carriage return that ends a piece is held back until the next piece
// shows whether the line end follows it.
void Console::read_line_past_buffer(LineUse& use)
{
    bool nothing_read = unread_begin_ == unread_end_;
    bool return_held = false;
    const auto hand_over = [&](std::string_view piece, bool line_ends) {
        if (return_held && !(line_ends && piece.empty()))
            use.take("\r");
        return_held = !piece.empty() && piece.back() == '\r';
        if (return_held)
            piece.remove_suffix(1);
        if (line_ends)
            return_held = false;
        use.take(piece);
    };
    hand_over({input_buffer_.data() + unread_begin_, unread_end_ - unread_begin_}, false);
    unread_begin_ = unread_end_;
    for (;;) {
        if (!fill_input()) {
            if (nothing_read)
                throw Failure("ввод закончился");
            if (return_held)
                use.take("\r");
            return;
        }
        nothing_read = false;
        const char* begin = input_buffer_.data();
        if (const char* end = find_line_end(begin, begin + unread_end_)) {
            unread_begin_ = static_cast<std::size_t>(end - begin) + 1;
            hand_over({begin, static_cast<std::size_t>(end - begin)}, true);
            return;
        }
        hand_over({begin, unread_end_}, false);
        unread_begin_ = unread_end_;
    }
}

// The value of a line past the buffer, read as it comes, and its start for the report.
WholeNumber Console::read_number_past_buffer()
{
    class NumberLine final : public LineUse {
    public:
        void take(std::string_view piece) override
        {
            reader_.take(piece);
            const std::size_t kept = std::min(piece.size(), start_.size() - start_size_);
            std::memcpy(start_.data() + start_size_, piece.data(), kept);
            start_size_ += kept;
        }
        [[nodiscard]] std::optional<WholeNumber> number() const { return reader_.number(); }
        [[nodiscard]] std::string_view start() const { return {start_.data(), start_size_}; }

    private:
        WholeNumberReader reader_;
        // One byte more than a report can show, so that it still shows that more followed.
        std::array<char, quoted_bytes_at_most + 1> start_{};
        std::size_t start_size_ = 0;
    } line;
    read_line_past_buffer(line);
    if (const auto number = line.number())
        return *number;
    fail_not_a_number(line.start());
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
    // Every text but a prompt ends with a line end. A line end that the player typed on the terminal
    // moved the cursor on, one piped in did not; the byte before the unread input is the end of the last
    // line read, unless a read has found the end of the input since.
    const char last_output = output_end_ != output_buffer_.data() ? output_end_[-1] : last_written_;
    const bool line_end_read = unread_begin_ > 0 && input_buffer_[unread_begin_ - 1] == '\n';
    return last_output != '\n' && !(line_end_read && channel_.echoes_input()) &&
           channel_.cursor_stays_at_end_of_input();
}

void Console::fail_not_a_number(std::string_view line)
{
    throw Failure("ожидалось целое число, а введено " + quoted(line));
}

}  // namespace shell_game
