#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "board/board.h"
#include "board/tables.h"
#include "support/test_support.h"
#include "test_positions.h"

namespace tarn {
namespace {

// The attack test read off the mailbox alone: walks each row of the move tables to
// the first piece, and looks at the jump squares for knights, pawns and kings.
bool attackedByWalk(const Board& board, int square, int colour) {
    const PrecalculatedMoveGeneration& tables = moveTables();
    const int enemy = 1 - colour;
    const auto enemyOn = [&](int target, int piece) {
        return board.colours[target] == enemy && board.pieces[target] == piece;
    };
    const auto slides = [&](const Row* rays, int slider) {
        const std::int32_t* row = rays[square];
        for (int slot = 0; slot < 8 && row[slot] != ROW_END; ++slot) {
            const int target = row[slot];
            if (board.colours[target] == EMPTY) continue;
            return enemyOn(target, slider) || enemyOn(target, QUEEN);
        }
        return false;
    };
    for (const Row* rays : {tables.northRay, tables.southRay, tables.eastRay, tables.westRay}) {
        if (slides(rays, ROOK)) return true;
    }
    for (const Row* rays :
         {tables.northEastRay, tables.southEastRay, tables.southWestRay, tables.northWestRay}) {
        if (slides(rays, BISHOP)) return true;
    }
    for (int slot = 0; slot < 8; ++slot) {
        const int knight = tables.knightTargets[square][slot];
        if (knight != ROW_END && enemyOn(knight, KNIGHT)) return true;
        const int king = tables.kingTargets[square][slot];
        if (king == ROW_END) continue;
        if (enemyOn(king, KING)) return true;
        // An enemy pawn one rank behind the square, seen from its side, on a next file.
        const bool pawnRank =
            enemy == WHITE ? king / 8 == square / 8 - 1 : king / 8 == square / 8 + 1;
        if (pawnRank && king % 8 != square % 8 && enemyOn(king, PAWN)) return true;
    }
    return false;
}

// The kept sets equal the sets built from the mailbox, and the attack test equals the walk.
void expectSetsAndAttacksAgree(const Board& board) {
    Board rebuilt = board;
    rebuilt.setSquareSets();
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        ASSERT_EQ(board.colourSets[colour], rebuilt.colourSets[colour]) << test::describe(board);
        for (int piece = PAWN; piece <= KING; ++piece) {
            ASSERT_EQ(board.pieceSets[colour][piece], rebuilt.pieceSets[colour][piece])
                << test::describe(board);
        }
    }
    for (int square = 0; square < 64; ++square) {
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            ASSERT_EQ(board.isAttacked(square, colour), attackedByWalk(board, square, colour))
                << "square " << square << " colour " << colour << " in " << test::describe(board);
        }
    }
}

// Checks every node of the tree, after make and again after unmake.
void walkTree(Board& board, int depth) {
    expectSetsAndAttacksAgree(board);
    if (depth == 0) return;
    for (const Move& move : board.generateMoves()) {
        board.makeMove(move);
        walkTree(board, depth - 1);
        board.unmakeMove();
        expectSetsAndAttacksAgree(board);
    }
}

TEST(SquareSets, KeptSetsAndAttacksAgreeWithTheMailboxAlongTrees) {
    // Castling both ways, en passant, promotions with and without capture, checks and pins.
    for (const char* fen : {START, KIWIPETE, ENDGAME, PROMOTIONS, TRICKY}) {
        walkTree(*test::boardFromFen(fen), 2);
    }
}

TEST(SquareSets, KeptSetsAndAttacksAgreeWithTheMailboxOverRandomGames) {
    std::mt19937 random(2718);
    const auto takeEverythingBack = [](Board& board) {
        while (board.undoCount > 0) board.unmakeMove();
        expectSetsAndAttacksAgree(board);
    };
    test::walkRandomGames(random, 100, 300,
                          {.position = expectSetsAndAttacksAgree, .gameEnd = takeEverythingBack});
}

// A hash of every field the generator works out (a generated move's score is 0).
std::uint64_t mixIn(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001b3ULL;
}

std::uint64_t moveFingerprint(const Move& m) {
    const std::int64_t fields[] = {
        m.to,        m.from,           m.piece,
        m.colour,    m.promotionPiece, static_cast<std::int64_t>(m.orderMark),
        m.castle,    m.capturedPiece,  m.targetColour,
        m.isCapture, m.isPromotion,    m.givesCheck};
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::int64_t field : fields) hash = mixIn(hash, static_cast<std::uint64_t>(field));
    return hash;
}

// Every full and capture list of a perft tree, with each move's fields, in order.
std::uint64_t listsFingerprint(Board& board, int depth, std::uint64_t hash) {
    const MoveList moves = board.generateMoves();
    const MoveList captures = board.generateCaptures();
    hash = mixIn(hash, static_cast<std::uint64_t>(moves.count));
    for (const Move& m : moves) hash = mixIn(hash, moveFingerprint(m));
    hash = mixIn(hash, static_cast<std::uint64_t>(captures.count));
    for (const Move& m : captures) hash = mixIn(hash, moveFingerprint(m));
    if (depth == 0) return hash;
    for (const Move& m : moves) {
        board.makeMove(m);
        hash = listsFingerprint(board, depth - 1, hash);
        board.unmakeMove();
    }
    return hash;
}

// The values were taken from the mailbox-only generator before any square set
// existed: the faster paths must give the very same lists.
TEST(SquareSets, GeneratedListsKeepTheirFingerprints) {
    struct Case {
        const char* fen;
        int depth;
        std::uint64_t fingerprint;
    };
    const Case cases[] = {{START, 3, 0xd352673d77b54043ULL},
                          {KIWIPETE, 2, 0xce337eeb212285ffULL},
                          {ENDGAME, 3, 0x617a4e93a80f5e33ULL},
                          {PROMOTIONS, 2, 0xf4fd275872f5f880ULL},
                          {TRICKY, 2, 0x3383578fceecfa0bULL}};
    for (const Case& c : cases) {
        EXPECT_EQ(listsFingerprint(*test::boardFromFen(c.fen), c.depth, 0), c.fingerprint) << c.fen;
    }
}

}  // namespace
}  // namespace tarn
