#include "search/think.h"

#include <algorithm>
#include <ostream>

#include "board/notation.h"
#include "search/aspiration.h"
#include "search/game_end.h"
#include "search/search.h"
#include "shell/engine.h"

namespace tarn {

namespace {

// depth, score, hundredths of a second, nodes and the line of the last finished search.
void printThinkingLine(const Engine& engine, const Search& search, const Move& result,
                       std::int64_t start) {
    std::ostream& out = *engine.output;
    out << engine.depth << ' ' << result.score << ' ' << (search.clock() - start) / 10 << ' '
        << search.nodes;
    for (int i = 0; i < search.pvSize; ++i) out << ' ' << moveToText(search.pv[i]);
    out << '\n' << std::flush;
}

}  // namespace

Move think(Engine& engine, int timeLimit, int depthLimit) {
    Search& search = *engine.search;
    Board& board = *engine.board;
    Move result;
    const std::int64_t start = search.clock();
    // 64-bit readings: neither a huge nor a negative limit can wrap the deadline.
    const std::int64_t deadline = start + std::max(timeLimit, 0);
    search.thinkNodes = 0;
    engine.depth = 1;
    AspirationWindow window;
    bool finishedOne = false;
    while (engine.depth <= depthLimit) {
        // The first search always finishes, so the move is one of this position.
        search.searchRoot(board, engine.depth, window.searchAlpha(), window.searchBeta(),
                          finishedOne ? deadline : NO_DEADLINE);
        finishedOne = true;
        result = search.pv[0];
        engine.maxPly = search.maxPly;
        if (engine.post && engine.output != nullptr)
            printThinkingLine(engine, search, result, start);
        if (search.aborted) return result;
        const int score = result.score;
        // A mate score ends the deepening at the depth just searched.
        if (score < -MATE_BOUND || score > MATE_BOUND) break;
        if (window.accept(score, engine.depth)) ++engine.depth;
    }
    if (engine.depth > depthLimit) --engine.depth;
    engine.gameState = gameStateAfter(board, result);
    return result;
}

}  // namespace tarn
