// SPDX-License-Identifier: MIT
// The shuffle loop of a game on its own: draw an order, put its line into the console's buffer.

#include "console.h"
#include "random_source.h"

#include <benchmark/benchmark.h>

namespace {

class Discard final : public shell_game::Channel {
public:
    std::size_t read(char*, std::size_t) override { return 0; }
    void write(const char* data, std::size_t size) override { benchmark::DoNotOptimize(data + size); }
    void report(std::string_view) noexcept override {}
};

void order_lines(benchmark::State& state)
{
    Discard discard;
    shell_game::Console console(discard);
    shell_game::RandomSource random(1);
    for (auto _ : state) {
        const shell_game::BoxOrder a = random.shuffle_boxes();
        console.write(a.line());
    }
    console.flush();
    state.SetBytesProcessed(state.iterations() * 18);
}
BENCHMARK(order_lines);

}  // namespace

BENCHMARK_MAIN();
