/*
 * Tests the 64-bit position keys from the bottom up: how one random key is packed from five draws,
 * in what order a board draws its keys, which of them make up a position's key, and whether the
 * key kept during play agrees with computeKey. The generator is shared state, so tests that
 * predict draws reseed it just before the draws they replay.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/board.h"
#include "board/random.h"
#include "support/test_support.h"

namespace tarn {
namespace {

TEST(RandomKey, PlacesTheFiveDrawsSideBySide) {
    std::uint64_t expected = 0;
    // The draws start at bits 0, 15, 30, 45 and 60. So 1 sets bit 0, 2 sets 16, 3 sets 30 and 31,
    // 4 sets 47, and 5 sets 60 and 62.
    for (const int bit : {0, 16, 30, 31, 47, 60, 62}) expected |= std::uint64_t{1} << bit;
    EXPECT_EQ(randomKey(1, 2, 3, 4, 5), expected);
    // Only the low four bits of the fifth draw fit.
    EXPECT_EQ(randomKey(0, 0, 0, 0, 0x7fff), std::uint64_t{0xf} << 60);
}

TEST(RandomKey, DrawsFiveValuesInOrder) {
    seedRandom(7);
    std::uint64_t draws[5];
    // Drawing in a loop fixes the order; nextRandom calls written as arguments would be evaluated
    // in an unspecified order.
    for (auto& draw : draws) draw = static_cast<std::uint64_t>(nextRandom());
    seedRandom(7);
    EXPECT_EQ(randomKey(), randomKey(draws[0], draws[1], draws[2], draws[3], draws[4]));
}

TEST(Keys, BoardDrawsItsKeysInTheFixedOrder) {
    seedRandom(12345);
    const Board board;
    seedRandom(12345);
    // The loops must mirror the board's drawing order exactly: one draw too many or out of place
    // shifts every key after it.
    for (int square = 0; square < 64; ++square) {
        for (int piece = PAWN; piece <= KING; ++piece) {
            ASSERT_EQ(board.pieceKey[piece][WHITE][square], randomKey());
            ASSERT_EQ(board.pieceKey[piece][BLACK][square], randomKey());
        }
    }
    for (const std::uint64_t entry : board.enPassantKey) EXPECT_EQ(entry, randomKey());
    for (const int rights : {3, 1, 2, 0}) {
        EXPECT_EQ(board.castlingKey[rights][WHITE], randomKey());
        EXPECT_EQ(board.castlingKey[rights][BLACK], randomKey());
    }
    EXPECT_EQ(board.whiteToMoveKey, randomKey());
}

TEST(Keys, InitialPositionKeyIsMadeOfItsParts) {
    Board board;
    // En-passant entries 0 to 7 belong to the files; entry 8 is the one used when there is no
    // en-passant file.
    std::uint64_t expected = board.whiteToMoveKey ^ board.castlingKey[3][WHITE] ^
                             board.castlingKey[3][BLACK] ^ board.enPassantKey[8];
    for (int square = 0; square < 64; ++square) {
        // Squares are chosen by rank because an empty square can still hold a piece code and must
        // not enter the key.
        if (square < 16 || square >= 48) {
            expected ^= board.pieceKey[board.pieces[square]][square < 16 ? WHITE : BLACK][square];
        }
    }
    EXPECT_EQ(board.computeKey(), expected);
    EXPECT_EQ(board.positionKey(), expected);
    board.makeMove(test::findMove(board.generateMoves(), "e2e4"));
    EXPECT_EQ(board.undoStack[0].key, expected);
}

TEST(Keys, SamePositionSameKeyAndTheStateCounts) {
    Board board;
    const std::uint64_t start = board.positionKey();
    // Both knights go out and return, which restores placement, side to move and castling rights,
    // so the key must return too.
    for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        board.makeMove(test::findMove(board.generateMoves(), text));
    }
    EXPECT_EQ(board.positionKey(), start);
    EXPECT_EQ(board.undoStack[0].key, start);

    // The same placement with and without an en-passant file.
    const auto doubleStep = test::boardFromFen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    // No black pawn could capture on e3, yet the file alone must change the key.
    const auto noFile = test::boardFromFen("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1");
    EXPECT_NE(doubleStep->positionKey(), noFile->positionKey());

    // Only the side to move differs.
    const auto whiteToMove = test::boardFromFen("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
    // XOR cancels what the two keys share, which relies on both boards holding the same random
    // keys.
    EXPECT_EQ(whiteToMove->positionKey() ^ noFile->positionKey(), noFile->whiteToMoveKey);
}

// Plays a game of random legal moves, checking the kept key against a fresh
// computation after every make and every unmake.
TEST(Keys, KeptKeyEqualsComputedKeyOverRandomGames) {
    for (int game = 0; game < 20; ++game) {
        Board board;
        seedRandom(static_cast<std::uint32_t>(99 + game));  // the board seeded from the clock
        int plies = 0;
        for (; plies < 300; ++plies) {
            const MoveList list = board.generateMoves();
            if (list.empty()) break;
            // About one ply in eight also tries a null move. It is taken back before the real
            // move, so the list generated above still applies.
            if (nextRandom() % 8 == 0) {
                board.makeNullMove();
                ASSERT_EQ(board.positionKey(), board.computeKey());
                board.unmakeMove();
            }
            board.makeMove(list[nextRandom() % list.count]);
            ASSERT_EQ(board.positionKey(), board.computeKey()) << "ply " << plies;
        }
        // Unwinding the whole game checks the restored key at each depth, back to the start.
        while (board.undoCount > 0) {
            board.unmakeMove();
            ASSERT_EQ(board.positionKey(), board.computeKey());
        }
    }
}

TEST(Keys, DistinctPositionsOfAShortTreeHaveDistinctKeys) {
    Board board;
    std::set<std::uint64_t> keys;
    int positions = 0;
    for (const Move& first : board.generateMoves()) {
        board.makeMove(first);
        for (const Move& second : board.generateMoves()) {
            board.makeMove(second);
            keys.insert(board.positionKey());
            ++positions;
            board.unmakeMove();
        }
        board.unmakeMove();
    }
    // 400 move pairs reach 400 positions (no transpositions at two plies).
    EXPECT_EQ(positions, 400);
    // The set drops duplicates, so fewer than 20 * 20 = 400 entries would mean two positions
    // shared a key.
    EXPECT_EQ(keys.size(), 400u);
}

}  // namespace
}  // namespace tarn
