// SPDX-License-Identifier: MIT
// The shuffle loop of a game on its own: draw a batch of orders, put their lines into the console's buffer.

#include "console.h"
#include "random_source.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

class Discard final : public shell_game::Channel {
public:
    [[nodiscard]] std::size_t read(char*, std::size_t) override { return 0; }
    void write(const char* data, std::size_t size) override { benchmark::DoNotOptimize(data + size); }
    void report(std::string_view) noexcept override {}
};

void order_lines(benchmark::State& state)
{
    Discard discard;
    shell_game::Console console(discard);
    shell_game::RandomSource random(1);
    std::int64_t lines = 0;
    for (auto _ : state) {
        const auto shuffles = random.shuffle_boxes(shell_game::RandomSource::orders_per_batch);
        console.write_order_lines(shuffles);
        lines += static_cast<std::int64_t>(shuffles.size());
    }
    console.flush();
    state.SetItemsProcessed(lines);
    state.SetBytesProcessed(lines * static_cast<std::int64_t>(shell_game::box_orders::line_length));
}
BENCHMARK(order_lines);

}  // namespace

BENCHMARK_MAIN();
