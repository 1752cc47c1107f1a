// SPDX-License-Identifier: MIT
#pragma once

#include "box_order.h"
#include "channel.h"
#include "text_conversion.h"
#include "whole_number.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace shell_game {

// One of the program's fixed texts: a string literal, so it lasts the whole run and its address names it.
class Text {
public:
    template <std::size_t size>
    consteval Text(const char (&literal)[size]) : view_(literal, size - 1)
    {
    }
    [[nodiscard]] std::string_view view() const { return view_; }

private:
    std::string_view view_;
};

// The player's console: what the game writes and the lines it reads, over a Channel.
//
// Whatever is written is on the screen before any read waits for the player, and after flush(); until
// then it may wait in the console, so that a script that pipes in many games costs few writes. A write
// that fails is a Failure, thrown by whichever call writes out, and what it was handed is lost, never
// written again.
class Console {
public:
    // Without a conversion the texts go out as UTF-8.
    explicit Console(Channel& channel, std::unique_ptr<TextConversion> conversion = nullptr);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Writes the prompt, then reads one line, whose content is ignored, up to its line end: a line feed,
    // and a carriage return before it. A last line without a line end counts as a line. The end of the
    // input with nothing read is the Failure "ввод закончился"; a read that fails is a Failure too.
    // However long the line, it takes no memory.
    void ask_line(Text prompt);
    // Reads a line as ask_line does, then gives its value by the whole-number rule; a line that is not a
    // whole number is a Failure that quotes it. Of a line of any length only the value and the start
    // that the report may quote are kept.
    [[nodiscard]] WholeNumber ask_number(Text prompt);

    // Writes a fixed text in the console's encoding.
    void write_text(Text text);
    // Writes ASCII text, the same in every console encoding, as it stands.
    void write_ascii(std::string_view text);
    // Writes the order line of each order, in turn.
    void write_order_lines(std::span<const BoxOrder> orders);

    // Writes out all that is buffered; a failed write is a Failure.
    void flush();

    // Whether the player's cursor stands after a prompt, so that a report written now would go on the
    // prompt's line: on a terminal, the output ends with a prompt, and no line end has been read since.
    [[nodiscard]] bool cursor_after_prompt() const noexcept;

private:
    // Below the end of the public interface: the buffers, and the fast path through them.

    // What a line that runs past the buffer keeps of itself, handed its bytes a piece at a time, in
    // turn, without its line end.
    class LineUse {
    public:
        virtual void take(std::string_view piece) = 0;

    protected:
        ~LineUse() = default;
    };

    void write_bytes(std::string_view bytes);
    void write_converted_text(Text text);
    void write_past_buffer(std::string_view bytes);
    [[nodiscard]] std::size_t output_room() const;
    [[nodiscard]] std::optional<std::string_view> line_in_buffer();
    void read_line_past_buffer(LineUse& use);
    [[nodiscard]] WholeNumber read_number_past_buffer();
    [[nodiscard]] bool fill_input();
    [[nodiscard]] static const char* find_line_end(const char* begin, const char* end);
    [[nodiscard]] static std::string_view without_carriage_return(std::string_view line);
    [[noreturn]] static void fail_not_a_number(std::string_view line);

    Channel& channel_;
    std::unique_ptr<TextConversion> conversion_;
    std::unordered_map<const char*, std::string> converted_texts_;  // each fixed text, once converted
    std::array<char, 64 * 1024> output_buffer_;
    char* output_end_ = output_buffer_.data();
    char last_written_ = '\n';  // the last byte that went out of the buffer
    std::array<char, 64 * 1024> input_buffer_;
    std::size_t unread_begin_ = 0;
    std::size_t unread_end_ = 0;
    // Once seen, the end of the input stays: a terminal's Ctrl+D ends the input once, not the stream, and
    // a read after it would wait for more, so the player's Ctrl+D would be lost.
    bool input_ended_ = false;
};

// ---- End of the public interface. The fast path follows. ----
//
// A huge game writes billions of order lines, and piped games find every answer already read in; so
// what runs per line is inline here, in the order that a prompt walks it: ask_number, ask_line, the
// write into the buffer, the line taken from the buffer. What is left for console.cpp runs once per
// buffer: writing it out, refilling it, a line longer than it, and the conversion of a text.

inline Console::Console(Channel& channel, std::unique_ptr<TextConversion> conversion)
    : channel_(channel), conversion_(std::move(conversion))
{
}

// Inline, so that the prompt, whose size is then known, is copied without a call.
inline WholeNumber Console::ask_number(Text prompt)
{
    write_text(prompt);
    if (const auto line = line_in_buffer()) {
        if (const auto number = read_whole_number(*line))
            return *number;
        fail_not_a_number(*line);
    }
    return read_number_past_buffer();
}

inline void Console::ask_line(Text prompt)
{
    write_text(prompt);
    if (!line_in_buffer()) {
        class Ignored final : public LineUse {
        public:
            void take(std::string_view /*piece*/) override {}
        } ignored;
        read_line_past_buffer(ignored);
    }
}

inline void Console::write_text(Text text)
{
    if (conversion_)
        write_converted_text(text);
    else
        write_bytes(text.view());
}

inline void Console::write_ascii(std::string_view text)
{
    write_bytes(text);
}

inline void Console::write_bytes(std::string_view bytes)
{
    if (bytes.size() <= output_room()) {
        std::memcpy(output_end_, bytes.data(), bytes.size());
        output_end_ += bytes.size();
    } else {
        write_past_buffer(bytes);
    }
}

inline std::size_t Console::output_room() const
{
    return static_cast<std::size_t>(output_buffer_.data() + output_buffer_.size() - output_end_);
}

// Piped games find every line already in the buffer and take it from there at once, without its line
// end; only a line that is not there whole goes past the buffer, which refills it, and so first writes
// out what waits to be shown.
inline std::optional<std::string_view> Console::line_in_buffer()
{
    const char* begin = input_buffer_.data() + unread_begin_;
    if (const char* end = find_line_end(begin, input_buffer_.data() + unread_end_)) {
        unread_begin_ += static_cast<std::size_t>(end - begin) + 1;
        return without_carriage_return({begin, static_cast<std::size_t>(end - begin)});
    }
    return std::nullopt;
}

// The first line feed in [begin, end), or nullptr. The player's lines are mostly a few bytes long,
// and a plain loop over those finds the end sooner than a call to memchr does.
inline const char* Console::find_line_end(const char* begin, const char* end)
{
    constexpr std::ptrdiff_t short_line = 16;
    const char* const short_end = end - begin > short_line ? begin + short_line : end;
    for (const char* byte = begin; byte != short_end; ++byte) {
        if (*byte == '\n')
            return byte;
    }
    return static_cast<const char*>(std::memchr(short_end, '\n', static_cast<std::size_t>(end - short_end)));
}

inline std::string_view Console::without_carriage_return(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

}  // namespace shell_game
