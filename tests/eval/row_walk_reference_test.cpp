// The evaluation walks rays on square sets; these references walk the table
// rows square by square, as the rules are stated, and must agree everywhere.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/tables.h"
#include "eval/attack_products.h"
#include "eval/evaluation_frame.h"
#include "eval/piece_terms.h"
#include "eval_test_support.h"

namespace tarn::test {
namespace {

using RayTable = Row[64];

// The eight ray tables of a square, N, NE, E, SE, S, SW, W, NW.
const Row& rayRow(int direction, int square) {
    const PrecalculatedMoveGeneration& t = moveTables();
    // The order must match the direction numbers behind NORTH, NORTH_EAST and isDiagonal. Straight
    // and diagonal rays alternate, so a walk that steps by two stays with one kind.
    const RayTable* rays[8] = {&t.northRay, &t.northEastRay, &t.eastRay, &t.southEastRay,
                               &t.southRay, &t.southWestRay, &t.westRay, &t.northWestRay};
    return (*rays[direction])[square];
}

// Products by walking each row to its first piece and each knight square.
AttackProducts referenceProducts(const Board& board, int square) {
    // Attackers multiply in, so each side starts at 1 and keeps it when nothing of that colour
    // attacks the square.
    AttackProducts products{{1, 1}};
    for (int direction = 0; direction < 8; ++direction) {
        const Row& row = rayRow(direction, square);
        for (int i = 0; i < 8 && row[i] != ROW_END; ++i) {
            const int t = row[i];
            const int colour = board.colours[t];
            if (colour == EMPTY) continue;
            const int piece = board.pieces[t];
            const bool diagonal = isDiagonal(direction);
            // A factor of 1 is for a piece that blocks the ray without attacking along it. A
            // bishop met on a file adds nothing, yet the break below still hides a rook behind it.
            AttackProduct factor = 1;
            if (piece == QUEEN) factor = 11;
            if (piece == BISHOP && diagonal) factor = 7;
            if (piece == ROOK && !diagonal) factor = 9;
            if (i == 0 && piece == KING) factor = 13;
            // A pawn attacks towards the enemy side, so a white one must stand one rank below the
            // square and a black one a rank above: a white pawn on d4 counts for e5, one on d6
            // does not.
            const bool pawnCaptures =
                colour == WHITE ? rankOf(t) + 1 == rankOf(square) : rankOf(t) == rankOf(square) + 1;
            if (i == 0 && piece == PAWN && diagonal && pawnCaptures) factor = 3;
            products.byColour[colour] *= factor;
            break;
        }
    }
    const Row& jumps = moveTables().knightTargets[square];
    // A central square has eight knight jumps, which can fill the row and leave no ROW_END, so the
    // count is tested before the entry is read.
    for (int i = 0; i < 8 && jumps[i] != ROW_END; ++i) {
        const int t = jumps[i];
        if (board.colours[t] != EMPTY && board.pieces[t] == KNIGHT)
            products.byColour[board.colours[t]] *= 5;
    }
    return products;
}

// Mobility by walking the rows: empty squares and enemy pieces count, enemy
// pieces of kind firstTarget or above also earn the weight.
std::int32_t referenceMobility(const Board& board, int square, int firstDirection, int firstTarget,
                               std::int32_t weight) {
    const int colour = board.colours[square];
    std::int32_t total = 0;
    for (int direction = firstDirection; direction < 8; direction += 2) {
        const Row& row = rayRow(direction, square);
        for (int i = 0; i < 8 && row[i] != ROW_END; ++i) {
            const int t = row[i];
            if (board.colours[t] == EMPTY) {
                ++total;
                continue;
            }
            // Own pieces and pawns of both colours end the walk uncounted. Other enemy pieces are
            // counted and walked through: from b2 with a rook on e5 and a queen on g7, the ray to
            // h8 gives 6 squares, plus two weights when firstTarget is ROOK.
            if (board.colours[t] == colour || board.pieces[t] == PAWN) break;
            ++total;
            if (board.pieces[t] >= firstTarget) total += weight;
        }
    }
    return total;
}

// Counts enemies of every kind, pawns and the king included, up to two king steps away: from e5 a
// piece on g7 counts, one on e8 does not. The square must be occupied, since 1 - colour names the
// enemy only for WHITE and BLACK.
int referenceNearby(const Board& board, int square) {
    int count = 0;
    for (int other = 0; other < 64; ++other)
        if (other != square && distance(square, other) <= 2 &&
            board.colours[other] == 1 - board.colours[square])
            ++count;
    return count;
}

// Pin by walking all eight rows from the own king, marking the row through the square.
bool referencePinned(const Board& board, int square) {
    const int colour = board.colours[square];
    for (int direction = 0; direction < 8; ++direction) {
        const Row& row = rayRow(direction, board.kingSquare[colour]);
        bool marked = false;
        for (int i = 0; i < 8 && row[i] != ROW_END; ++i) {
            const int t = row[i];
            if (board.colours[t] == EMPTY) continue;
            if (t == square) {
                // The walk goes on past the square to look for the pinning piece. Any other own
                // piece, before or behind it, shields the king and ends the row.
                marked = true;
                continue;
            }
            if (board.colours[t] == colour) break;
            const int piece = board.pieces[t];
            if (marked && (piece == QUEEN || (piece == BISHOP && isDiagonal(direction)) ||
                           (piece == ROOK && !isDiagonal(direction))))
                return true;
            break;
        }
    }
    return false;
}

// Neighbours of the enemy king from which a diagonal walk meets the square first.
int referenceZoneSquares(const Board& board, int square) {
    const Row& zone = moveTables().kingTargets[board.kingSquare[1 - board.colours[square]]];
    int count = 0;
    for (int i = 0; i < 8 && zone[i] != ROW_END; ++i) {
        for (int direction = NORTH_EAST; direction < 8; direction += 2) {
            const Row& row = rayRow(direction, zone[i]);
            int j = 0;
            // Only squares beyond the zone square are tested for being empty, so an occupied zone
            // square can still be reached. With the king on h8, a pawn on g7 and the piece on b2,
            // the walk f6 e5 d4 c3 meets b2 and counts one.
            while (j < 8 && row[j] != ROW_END && row[j] != square && board.colours[row[j]] == EMPTY)
                ++j;
            if (j < 8 && row[j] == square) ++count;
        }
    }
    return count;
}

std::vector<std::string> benchFens() {
    std::vector<std::string> fens = {
        "8/8/k7/1NQQQN2/2QnQ3/1nQQQ3/8/7K w - - 0 1",
        "QQQQQQQ1/QQ6/8/8/3nnr2/3k4/3bq3/K7 b - - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    };
    // If the file cannot be opened the loop adds nothing and three positions remain, which the
    // size check in the test rejects. A line without a tab is taken whole.
    std::ifstream in(TARN_SOURCE_DIR "/bench/positions.tsv");
    std::string line;
    while (std::getline(in, line)) fens.push_back(line.substr(0, line.find('\t')));
    return fens;
}

TEST(RowWalkReference, SquareSetsAgreeWithRowWalksOnEveryPiece) {
    const Evaluation evaluation{EvaluationParameters{}};
    const std::vector<std::string> fens = benchFens();
    ASSERT_GT(fens.size(), 1000u);
    for (const std::string& fen : fens) {
        const auto board = boardFromFen(fen);
        const EvaluationFrame frame = makeFrame(*board, evaluation);
        for (int s = 0; s < 64; ++s) {
            if (board->colours[s] == EMPTY) continue;
            const AttackProducts fast = attackProductsOf(frame, s);
            const AttackProducts slow = referenceProducts(*board, s);
            ASSERT_EQ(fast.byColour[WHITE], slow.byColour[WHITE]) << fen << " square " << s;
            ASSERT_EQ(fast.byColour[BLACK], slow.byColour[BLACK]) << fen << " square " << s;
            // Both kinds of mobility are compared for every piece, whatever its own moves, so a
            // knight or pawn also serves as a starting point for the rays.
            ASSERT_EQ(lineMobility(frame, s, NORTH_EAST, ROOK, 5),
                      referenceMobility(*board, s, NORTH_EAST, ROOK, 5))
                << fen << " square " << s;
            ASSERT_EQ(lineMobility(frame, s, NORTH, QUEEN, 7),
                      referenceMobility(*board, s, NORTH, QUEEN, 7))
                << fen << " square " << s;
            ASSERT_EQ(enemiesNearby(frame, s), referenceNearby(*board, s)) << fen;
            // The last two comparisons leave out pawns and kings. referencePinned does not look at
            // the kind of the pinned piece and would report a pawn too, while the evaluation gives
            // pawns no pin term.
            if (board->pieces[s] == PAWN || board->pieces[s] == KING) continue;
            ASSERT_EQ(pinnedPieceTerm(frame, s) != 0, referencePinned(*board, s))
                << fen << " square " << s;
            ASSERT_EQ(kingZoneTerm(frame, s), 5 * referenceZoneSquares(*board, s))
                << fen << " square " << s;
        }
    }
}

}  // namespace
}  // namespace tarn::test
