#include "program.h"
#include "random_source.h"
#include "standard_streams.h"

int main()
{
    shell_game::StandardStreams streams;
    shell_game::RandomSource random;
    return shell_game::run_program(streams, random);
}
