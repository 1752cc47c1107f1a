// SPDX-License-Identifier: MIT
#pragma once

#include "channel.h"
#include "console_encoding.h"
#include "whole_number.h"

#include <array>
#include <cstring>
#include <memory>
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
    std::string_view view() const { return view_; }

private:
    std::string_view view_;
};

// The player's console. Text goes into a buffer that is written out when it is full, when a read would
// wait for the player, and on flush(); so a prompt is always on the screen before the program waits for
// its answer, and a script that pipes in many games costs few writes.
class Console {
public:
    // Without a conversion the texts go out as UTF-8.
    explicit Console(Channel& channel, std::unique_ptr<TextConversion> conversion = nullptr)
        : channel_(channel), conversion_(std::move(conversion))
    {
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Writes a fixed text in the console's encoding.
    void say(Text text)
    {
        if (conversion_)
            say_converted(text);
        else
            write(text.view());
    }

    // Writes bytes as they stand: ASCII, which is the same in every console encoding.
    void write(std::string_view text)
    {
        if (text.size() <= static_cast<std::size_t>(out_.data() + out_.size() - out_next_)) {
            std::memcpy(out_next_, text.data(), text.size());
            out_next_ += text.size();
        } else {
            write_past_buffer(text);
        }
    }

    // Writes the prompt and reads one line, given back without its line end. The line stays valid
    // until the next read. The end of the input is a Failure.
    std::string_view ask_line(Text prompt);
    // ask_line, then the line's value; a line that is not a whole number is a Failure.
    WholeNumber ask_number(Text prompt);

    // A UTF-8 line in the console's encoding, such as a failure report.
    std::string encoded(std::string_view line) const
    {
        return conversion_ ? conversion_->convert(line) : std::string(line);
    }

    // Writes out all that is buffered; a failed write is a Failure.
    void flush();

private:
    void say_converted(Text text);
    void write_past_buffer(std::string_view text);
    bool fill_input();

    Channel& channel_;
    std::unique_ptr<TextConversion> conversion_;
    std::unordered_map<const char*, std::string> converted_;  // each fixed text, once converted
    std::array<char, 64 * 1024> out_;
    char* out_next_ = out_.data();
    std::array<char, 64 * 1024> in_;
    std::size_t in_begin_ = 0;
    std::size_t in_end_ = 0;
    bool input_ended_ = false;
    std::string long_line_;  // a line that runs past the end of in_
};

}  // namespace shell_game
