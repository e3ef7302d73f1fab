/*
 * Values a position by listing its men for the library, probing under the session's lock and
 * turning the answer to the side to move. The public probes call fitsTables before valueOf, which
 * does not check piece count or castling rights itself, so its callers must.
 */
#include "tablebases/probe.h"

#include <bit>
#include <mutex>

#include "tablebases/library/library.h"
#include "tablebases/probe_position.h"
#include "tablebases/session.h"
#include "tablebases/tablebases.h"

namespace tarn::tablebases {

namespace {

std::optional<TablebaseValue> ask(const ProbePosition& position, bool withDistance) {
    Session& tables = session();
    std::optional<LibraryAnswer> answer;
    {
        // Held from the check through the probe, so that close cannot stop the library between
        // them.
        const std::lock_guard hold(tables.lock);
        // They may have closed since the caller looked.
        if (tables.largestPieces.load(std::memory_order_relaxed) == 0) return std::nullopt;
        answer = library::probe(position, withDistance);
    }
    if (!answer) return std::nullopt;
    // Counts answers, not positions: one en-passant valuation may add several.
    tables.answers.fetch_add(1, std::memory_order_relaxed);
    return forSideToMove(*answer, position.sideToMove);
}

std::optional<TablebaseValue> better(std::optional<TablebaseValue> best, TablebaseValue candidate) {
    if (best && preference(*best) >= preference(candidate)) return best;
    return candidate;
}

// The tables hold no en-passant rights: a position with a legal en-passant capture is
// worth the best of its captures and, where it has another move, of the same position
// without the right.
std::optional<TablebaseValue> valueWithEnPassant(const Board& board, const MoveList& moves,
                                                 bool withDistance) {
    // If a capture leaves the opponent mated in 4 plies, it is a win in 5 (preference 9995) and
    // beats a win in 9 (9991) without the right.
    std::optional<TablebaseValue> best;
    bool otherMove = false;
    for (const Move& move : moves) {
        if (!move.isEnPassant()) {
            otherMove = true;
            continue;
        }
        const auto after = ask(afterEnPassant(board, move), withDistance);
        // The missing value might have been the best, so no partial result is given.
        if (!after) return std::nullopt;
        best = better(best, valueBefore(*after));
    }
    // With captures as the only moves, the position without the right would be mate or stalemate,
    // which the mover does not face.
    if (otherMove) {
        const auto without = ask(probePositionOf(board), withDistance);
        if (!without) return std::nullopt;
        best = better(best, *without);
    }
    // valueBefore adds a ply even to an unasked distance, so it is cleared here.
    if (best && !withDistance) best->pliesToMate = 0;
    return best;
}

bool hasEnPassantCapture(const MoveList& moves) {
    for (const Move& move : moves) {
        if (move.isEnPassant()) return true;
    }
    return false;
}

}  // namespace

bool fitsTables(const Board& board) {
    // While the tables are closed the limit is 0, so a board with any man on it is refused.
    return board.castlingRights[WHITE] == 0 && board.castlingRights[BLACK] == 0 &&
           std::popcount(board.occupied()) <=
               session().largestPieces.load(std::memory_order_relaxed);
}

std::optional<TablebaseValue> valueOf(const Board& board, bool withDistance) {
    if (board.enPassantFile != NO_EN_PASSANT) {
        const MoveList moves = board.generateMoves();
        // The file may be set with no legal capture; the plain probe then suffices.
        if (hasEnPassantCapture(moves)) return valueWithEnPassant(board, moves, withDistance);
    }
    return ask(probePositionOf(board), withDistance);
}

std::optional<Wdl> probeWdl(const Board& board) {
    if (!fitsTables(board)) return std::nullopt;
    const auto value = valueOf(board, false);
    if (!value) return std::nullopt;
    return value->wdl;
}

std::optional<TablebaseValue> probeDtm(const Board& board) {
    if (!fitsTables(board)) return std::nullopt;
    return valueOf(board, true);
}

}  // namespace tarn::tablebases
