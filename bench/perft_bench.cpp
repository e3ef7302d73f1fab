// Leaf rate of perft from the initial position (Release build).
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/perft.h"

namespace {

// Perft of the initial position to the depth given as the benchmark's argument.
void perftInitialPosition(benchmark::State& state) {
    tarn::Board board;
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = tarn::perft(board, depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(perftInitialPosition)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(perftInitialPosition)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
