// Search speed: one think to a fixed depth from a fresh state, reported as
// nodes per second. The tarn-tool bench gives the node signature.
#include <benchmark/benchmark.h>

#include <climits>

#include "board/fen.h"
#include "engine/engine.h"
#include "engine/think.h"

namespace {

struct Case {
    const char* fen;
    int depth;
};

constexpr Case cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6},
    {"r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9", 5},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7},
};

void thinkToDepth(benchmark::State& state) {
    const Case& c = cases[state.range(0)];
    const auto engine = tarn::createEngineWithParameters(tarn::EvaluationParameters{}, 1);
    std::int64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tarn::newGame(*engine, true);
        tarn::setFromFen(*engine->board, c.fen);
        engine->clearHistory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(tarn::think(*engine, INT_MAX, c.depth));
        nodes += engine->thinkNodes();
    }
    state.counters["nps"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK(thinkToDepth)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
