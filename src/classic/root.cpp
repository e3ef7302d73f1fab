#include <algorithm>

#include "classic/search.h"
#include "classic/search_abort.h"

namespace tarn {

RootResult Search::searchRoot(Board& board, int depth, int alpha, int beta, std::int64_t stop) {
    ply = 0;
    maxPly = 0;
    nodes = 0;
    iterationDepth = depth;
    aborted = false;
    deadline = stop;
    try {
        const int score = alphaBeta(board, depth, alpha, beta);
        std::copy(pvTable[0], pvTable[0] + MAX_LINE, pv);
        // The row may hold an older line when the root has no move at all.
        if (board.generateMoves().empty()) pv[0] = Move{};
        pv[0].score = static_cast<std::int16_t>(score);
        pvSize = pvLength[0];
    } catch (const SearchAborted&) {
        // The abandoned nodes took none of their plies back.
        for (; ply > 0; --ply) board.unmakeMove();
    }
    thinkNodes += nodes;
    return RootResult{pv[0], maxPly, nodes, aborted};
}

}  // namespace tarn
