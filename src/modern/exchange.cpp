/*
 * Judges captures by material alone, without playing them on the board. The exchange test starts
 * from the gain of the first capture, then lets the two sides take in turn on the target square,
 * tracking the pieces used up in a local occupancy set. It leaves early as soon as the outcome is
 * settled.
 */
#include "modern/exchange.h"

#include "board/slider_attacks.h"
#include "board/square_sets.h"

namespace tarn {

namespace {

// Finds attackers of both colours by looking outward from the square. Occupancy is a parameter so
// that sliders see through pieces already traded; the piece sets still contain those, so callers
// must mask the result with the same occupancy.
SquareSet attackersOf(const Board& board, int square, SquareSet occupied) {
    const SquareSet straight = board.pieceSets[WHITE][ROOK] | board.pieceSets[BLACK][ROOK] |
                               board.pieceSets[WHITE][QUEEN] | board.pieceSets[BLACK][QUEEN];
    const SquareSet diagonal = board.pieceSets[WHITE][BISHOP] | board.pieceSets[BLACK][BISHOP] |
                               board.pieceSets[WHITE][QUEEN] | board.pieceSets[BLACK][QUEEN];
    return (PAWN_ATTACKERS[WHITE][square] & board.pieceSets[WHITE][PAWN]) |
           (PAWN_ATTACKERS[BLACK][square] & board.pieceSets[BLACK][PAWN]) |
           (KNIGHT_JUMPS[square] &
            (board.pieceSets[WHITE][KNIGHT] | board.pieceSets[BLACK][KNIGHT])) |
           (KING_STEPS[square] & (board.pieceSets[WHITE][KING] | board.pieceSets[BLACK][KING])) |
           (rookAttacks(square, occupied) & straight) |
           (bishopAttacks(square, occupied) & diagonal);
}

}  // namespace

int captureGain(const Move& move) {
    int gain = move.isCapture ? EXCHANGE_VALUE[move.isEnPassant() ? PAWN : move.capturedPiece] : 0;
    if (move.isPromotion) gain += EXCHANGE_VALUE[move.promotionPiece] - EXCHANGE_VALUE[PAWN];
    return gain;
}

// The swap list walked with a running balance: after each capture the side that
// would recapture asks whether the balance is already beyond its reach.
bool exchangeAtLeast(const Board& board, const Move& move, int threshold) {
    if (move.castle != 0) return threshold <= 0;
    const int to = move.to;
    int balance = captureGain(move) - threshold;
    // Even with no recapture the move falls short.
    if (balance < 0) return false;
    const int onSquare = move.isPromotion ? move.promotionPiece : move.piece;
    balance -= EXCHANGE_VALUE[onSquare];
    // Enough even if the moved piece is lost for nothing: a pawn taking a knight at threshold 0
    // leaves 320 - 100 = 220.
    if (balance >= 0) return true;

    SquareSet occupied = board.occupied() ^ bitOf(move.from) ^ bitOf(to);
    // The pawn taken en passant stands behind the target square, and removing it may open a line
    // to that square.
    if (move.isEnPassant()) occupied ^= bitOf(move.colour == WHITE ? to - 8 : to + 8);
    occupied |= bitOf(to);
    SquareSet attackers = attackersOf(board, to, occupied) & occupied;
    int side = 1 - move.colour;
    const SquareSet straight = board.pieceSets[WHITE][ROOK] | board.pieceSets[BLACK][ROOK] |
                               board.pieceSets[WHITE][QUEEN] | board.pieceSets[BLACK][QUEEN];
    const SquareSet diagonal = board.pieceSets[WHITE][BISHOP] | board.pieceSets[BLACK][BISHOP] |
                               board.pieceSets[WHITE][QUEEN] | board.pieceSets[BLACK][QUEEN];
    for (;;) {
        const SquareSet mine = attackers & board.colourSets[side];
        if (mine == 0) break;
        int piece = PAWN;
        while ((mine & board.pieceSets[side][piece]) == 0) ++piece;
        const SquareSet from = mine & board.pieceSets[side][piece];
        // Removes just one piece, the lowest set bit, when several of the kind could take.
        occupied ^= from & (~from + 1);
        // Sliders behind the one that took are uncovered.
        if (piece == PAWN || piece == BISHOP || piece == QUEEN)
            attackers |= bishopAttacks(to, occupied) & diagonal;
        if (piece == ROOK || piece == QUEEN) attackers |= rookAttacks(to, occupied) & straight;
        attackers &= occupied;
        side = 1 - side;
        // Turns the balance to the side that just took, assuming its piece is lost next; the extra
        // 1 makes an exact tie count for the mover. A rook taking a pawn guarded by a pawn at
        // threshold 0 has -400, and the recapture gives 400 - 1 - 100 = 299, so the mover fails.
        balance = -balance - 1 - EXCHANGE_VALUE[piece];
        if (balance >= 0) {
            // A king may take last only when nothing can take it back.
            if (piece == KING && (attackers & board.colourSets[side]) != 0) side = 1 - side;
            break;
        }
    }
    // The side left to move is the one that cannot usefully go on, so the mover succeeds when that
    // is the opponent.
    return side != move.colour;
}

}  // namespace tarn
