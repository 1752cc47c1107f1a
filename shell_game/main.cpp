// SPDX-License-Identifier: MIT
#include "console_encoding.h"
#include "console_window.h"
#include "program.h"
#include "random_source.h"
#include "standard_streams.h"

int main()
{
    shell_game::StandardStreams streams;
    shell_game::RandomSource random;
    return shell_game::end_of_run(shell_game::run_program(streams, random, shell_game::set_up_console));
}
