#include "search/think.h"

#include <algorithm>
#include <ostream>

#include "board/notation.h"
#include "search/search.h"
#include "shell/engine.h"

namespace tarn {

namespace {

// Half-width of the next window, by the depth that just ended inside its window.
constexpr int aspirationWidth[24] = {100, 100, 100, 66, 50, 50, 33, 20, 20, 20, 20, 20,
                                     20,  20,  20,  20, 20, 20, 20, 20, 20, 20, 20, 20};

int widthAfter(int depth) {
    return aspirationWidth[std::clamp(depth, 0, 23)];
}

// depth, score, hundredths of a second, nodes and the line of the last finished search.
void printThinkingLine(const Engine& engine, const Search& search, const Move& result,
                       std::int64_t start) {
    std::ostream& out = *engine.output;
    out << engine.depth << ' ' << result.score << ' ' << (search.clock() - start) / 10 << ' '
        << search.nodes;
    for (int i = 0; i < search.pvSize; ++i) out << ' ' << moveToText(search.pv[i]);
    out << '\n' << std::flush;
}

// How often the position before the last ply has occurred in the game, that ply included.
int repetitionCount(const Board& board) {
    if (board.undoCount == 0) return 0;
    const std::uint64_t key = board.undoStack[static_cast<std::size_t>(board.undoCount - 1)].key;
    int count = 0;
    for (int i = 0; i < board.undoCount; ++i) {
        if (board.undoStack[static_cast<std::size_t>(i)].key == key) ++count;
    }
    return count;
}

// The game-state code for the move and score the deepening ended with.
int gameStateAfter(const Board& board, const Move& result) {
    const bool blackToMove = board.sideToMove == BLACK;
    const int score = result.score;
    if (score == -MATE_SCORE) return blackToMove ? WHITE_MATES : BLACK_MATES;
    if (score == MATE_SCORE) return blackToMove ? BLACK_MATES : WHITE_MATES;
    if (score <= -MATE_BOUND) return blackToMove ? BLACK_RESIGNS : WHITE_RESIGNS;
    if (result.from == result.to && score == 0) return STALEMATE;
    return repetitionCount(board) >= 3 ? DRAW_BY_REPETITION : GAME_GOES_ON;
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
    int alpha = -MATE_SCORE;
    int beta = MATE_SCORE;
    int failLows = 0;
    int failHighs = 0;
    bool finishedOne = false;
    while (true) {
        if (engine.depth > depthLimit) {
            --engine.depth;
            break;
        }
        const bool fullWindow = failHighs == 2 && failLows == 2;
        // The first search always finishes, so the move is one of this position.
        search.searchRoot(board, engine.depth, fullWindow ? -MATE_SCORE : alpha,
                          fullWindow ? MATE_SCORE : beta, start,
                          finishedOne ? deadline : NO_DEADLINE);
        finishedOne = true;
        result = search.pv[0];
        engine.maxPly = search.maxPly;
        if (engine.post && engine.output != nullptr)
            printThinkingLine(engine, search, result, start);
        if (search.aborted) return result;
        const int score = result.score;
        if (score < -MATE_BOUND || score > MATE_BOUND) break;
        if (score <= alpha) {
            ++failLows;
            beta = score + 1;
            alpha = -MATE_SCORE;
        } else if (score >= beta) {
            ++failHighs;
            alpha = score - 1;
            beta = MATE_SCORE;
        } else {
            const int width = widthAfter(engine.depth);
            ++engine.depth;
            alpha = score - width;
            beta = score + width;
        }
    }
    engine.gameState = gameStateAfter(board, result);
    return result;
}

}  // namespace tarn
