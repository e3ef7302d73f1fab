/*
 * Fills the board's tables of random numbers and XORs the entries that match a position into its
 * hash key. The tables must be drawn first, and makeMove updates the key from the same entries, so
 * both must count the same state.
 */
#include "board/board.h"
#include "board/random.h"

namespace tarn {

std::uint64_t randomKey(std::uint64_t r1, std::uint64_t r2, std::uint64_t r3, std::uint64_t r4,
                        std::uint64_t r5) {
    // Draws below 2^15 land in separate bits; only the low four bits of r5 survive, since 60 + 4 =
    // 64.
    return r1 ^ (r2 << 15) ^ (r3 << 30) ^ (r4 << 45) ^ (r5 << 60);
}

std::uint64_t randomKey() {
    // Five separate statements keep the drawing order fixed.
    const std::uint64_t r1 = static_cast<std::uint64_t>(nextRandom());
    const std::uint64_t r2 = static_cast<std::uint64_t>(nextRandom());
    const std::uint64_t r3 = static_cast<std::uint64_t>(nextRandom());
    const std::uint64_t r4 = static_cast<std::uint64_t>(nextRandom());
    const std::uint64_t r5 = static_cast<std::uint64_t>(nextRandom());
    return randomKey(r1, r2, r3, r4, r5);
}

// Draws every random number of the board in its fixed order.
void Board::drawKeys() {
    for (int square = 0; square < 64; ++square) {
        for (int piece = PAWN; piece <= KING; ++piece) {
            pieceKey[piece][WHITE][square] = randomKey();
            pieceKey[piece][BLACK][square] = randomKey();
        }
    }
    for (auto& entry : enPassantKey) entry = randomKey();
    for (const int rights : {3, 1, 2, 0}) {
        castlingKey[rights][WHITE] = randomKey();
        castlingKey[rights][BLACK] = randomKey();
    }
    whiteToMoveKey = randomKey();
}

std::uint64_t Board::computeKey() const {
    std::uint64_t result = 0;
    for (int square = 0; square < 64; ++square) {
        // The colour decides, because a move leaves its old code in pieces on the square it
        // empties.
        if (colours[square] != EMPTY) result ^= pieceKey[pieces[square]][colours[square]][square];
    }
    if (sideToMove == WHITE) result ^= whiteToMoveKey;
    // Rights of 0 are XORed in too, as changeCastlingRights expects when it swaps entries.
    result ^= castlingKey[castlingRights[WHITE]][WHITE];
    result ^= castlingKey[castlingRights[BLACK]][BLACK];
    result ^= enPassantKey[enPassantKeyIndex(enPassantFile)];
    return result;
}

}  // namespace tarn
