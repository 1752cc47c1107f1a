#pragma once

#include "channel.h"
#include "whole_number.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace shell_game {

// The player's console. Text goes into a buffer that is written out when it is full, when a read would
// wait for the player, and on flush(); so a prompt is always on the screen before the program waits for
// its answer, and a script that pipes in many games costs few writes.
class Console {
public:
    explicit Console(Channel& channel) : channel_(channel) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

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
    std::string_view ask_line(std::string_view prompt);
    // ask_line, then the line's value; a line that is not a whole number is a Failure.
    WholeNumber ask_number(std::string_view prompt);

    // Writes out all that is buffered; a failed write is a Failure.
    void flush();

private:
    void write_past_buffer(std::string_view text);
    bool fill_input();

    Channel& channel_;
    std::array<char, 64 * 1024> out_;
    char* out_next_ = out_.data();
    std::array<char, 64 * 1024> in_;
    std::size_t in_begin_ = 0;
    std::size_t in_end_ = 0;
    bool input_ended_ = false;
    std::string long_line_;  // a line that runs past the end of in_
};

}  // namespace shell_game
