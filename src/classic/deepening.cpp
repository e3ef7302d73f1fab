#include "classic/deepening.h"

#include <algorithm>
#include <ostream>
#include <span>

#include "board/legal_line.h"
#include "board/notation.h"
#include "classic/aspiration.h"
#include "classic/search.h"

namespace tarn {

namespace {

// depth, score, hundredths of a second, nodes and the line of the last finished search,
// cut before its first move that cannot be played: a hash hit appends an older line.
void printThinkingLine(std::ostream& out, const Board& board, int depth, const Search& search,
                       const RootResult& root, std::int64_t start) {
    out << depth << ' ' << root.best.score << ' ' << (search.clock() - start) / 10 << ' '
        << root.nodes;
    const int shown = legalPrefix(
        board, std::span<const Move>(search.pv, static_cast<std::size_t>(search.pvSize)));
    for (int i = 0; i < shown; ++i) out << ' ' << moveToText(search.pv[i]);
    out << '\n' << std::flush;
}

}  // namespace

DeepeningResult deepen(Search& search, Board& board, int timeLimit, int depthLimit,
                       std::ostream* thinking) {
    DeepeningResult result;
    const std::int64_t start = search.clock();
    // 64-bit readings: neither a huge nor a negative limit can wrap the deadline.
    const std::int64_t deadline = start + std::max(timeLimit, 0);
    search.thinkNodes = 0;
    result.depth = 1;
    // A limit below 1 searches depth 1 all the same: no search would read as stalemate.
    depthLimit = std::max(depthLimit, 1);
    AspirationWindow window;
    bool finishedOne = false;
    while (result.depth <= depthLimit) {
        // The first search always finishes, so the move is one of this position.
        const RootResult root =
            search.searchRoot(board, result.depth, window.searchAlpha(), window.searchBeta(),
                              finishedOne ? deadline : NO_DEADLINE);
        finishedOne = true;
        result.move = root.best;
        result.maxPly = root.maxPly;
        if (thinking != nullptr)
            printThinkingLine(*thinking, board, result.depth, search, root, start);
        const bool mayDeepen = search.control == nullptr ||
                               search.control->searched(window.searchAlpha(), window.searchBeta());
        if (root.aborted) {
            result.aborted = true;
            return result;
        }
        const int score = result.move.score;
        // A mate score ends the deepening at the depth just searched.
        if (score < -MATE_BOUND || score > MATE_BOUND || !mayDeepen) break;
        if (window.accept(score, result.depth)) ++result.depth;
    }
    if (result.depth > depthLimit) --result.depth;
    return result;
}

}  // namespace tarn
