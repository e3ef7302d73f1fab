// Evaluations per second over a fixed set of middlegame and endgame positions
// taken from engine games (bench/positions.tsv: FEN TAB plies).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"

namespace {

using tarn::Board;

// The boards of the position file, each with its ply count as undoCount.
std::vector<std::unique_ptr<Board>> loadPositions() {
    std::vector<std::unique_ptr<Board>> boards;
    std::ifstream in(TARN_SOURCE_DIR "/bench/positions.tsv");
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        auto board = std::make_unique<Board>();
        if (tarn::setFromFen(*board, line.substr(0, tab))) continue;
        const int plies = std::stoi(line.substr(tab + 1));
        if (board->undoStack.size() < static_cast<std::size_t>(plies))
            board->undoStack.resize(static_cast<std::size_t>(plies));
        board->undoCount = plies;
        boards.push_back(std::move(board));
    }
    return boards;
}

const std::vector<std::unique_ptr<Board>>& positions() {
    static const auto boards = loadPositions();
    return boards;
}

// Runs `evaluate` over every position per iteration; items are evaluations.
template <typename Evaluate>
void overPositions(benchmark::State& state, Evaluate evaluate) {
    const auto& boards = positions();
    if (boards.empty()) {
        state.SkipWithError("no positions in bench/positions.tsv");
        return;
    }
    for (auto _ : state) {
        for (const auto& board : boards) benchmark::DoNotOptimize(evaluate(*board));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(boards.size()));
    state.counters["positions"] = static_cast<double>(boards.size());
}

// The plain evaluation the search calls; after the first pass its pawn table holds the
// pawn structures of the positions.
void evaluatePositions(benchmark::State& state) {
    const tarn::Evaluation evaluation{tarn::EvaluationParameters{}};
    overPositions(state, [&](const Board& board) { return evaluation.evaluate(board); });
}
BENCHMARK(evaluatePositions);

// The same with no pawn table: each evaluation works the pawn structure out afresh, as
// none of the 1200 positions could be met again.
void evaluatePositionsWithoutPawnTable(benchmark::State& state) {
    const tarn::Evaluation evaluation{tarn::EvaluationParameters{}, 0};
    overPositions(state, [&](const Board& board) { return evaluation.evaluate(board); });
}
BENCHMARK(evaluatePositionsWithoutPawnTable);

// The traced evaluation of the tool, for comparison.
void evaluatePositionsTraced(benchmark::State& state) {
    const tarn::Evaluation evaluation{tarn::EvaluationParameters{}};
    tarn::EvaluationTrace trace;
    overPositions(state, [&](const Board& board) { return evaluation.evaluate(board, trace); });
}
BENCHMARK(evaluatePositionsTraced);

}  // namespace

BENCHMARK_MAIN();
