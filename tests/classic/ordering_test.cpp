/*
 * Checks move ordering at two levels: sortMoves on pairs of hand-made moves, and orderMoves on a
 * generated list, where a move from the current line or the hash table may go to the front.
 * History and the random generator are shared by the whole process, so the tests reset the one and
 * seed the other before they compare orders.
 */
#include "classic/move_ordering.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/random.h"
#include "classic/history.h"
#include "classic/search.h"
#include "eval/evaluation_parameters.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// A quiet move; fields not set here keep their defaults. Squares run from a1 = 0 along the ranks
// to h8 = 63, so 3 is d1 and 59 is d8.
Move move(int piece, int from, int to) {
    Move m;
    m.piece = static_cast<std::int8_t>(piece);
    m.from = static_cast<std::int8_t>(from);
    m.to = static_cast<std::int8_t>(to);
    m.targetColour = EMPTY;
    return m;
}

// The mark matters to the sort: an undefended capture counts the full captured piece, a defended
// one the captured piece minus the capturing piece.
Move capture(int piece, int from, int to, int captured, bool undefended) {
    Move m = move(piece, from, to);
    m.isCapture = 1;
    m.capturedPiece = static_cast<std::int8_t>(captured);
    m.targetColour = BLACK;
    m.orderMark = undefended ? OrderMark::UNDEFENDED_CAPTURE : OrderMark::NONE;
    return m;
}

// The check flag lowers the move: a quiet queen promotion sorts with 100 + 10 * 4 = 140, but with
// check the value becomes 1.
Move promotion(int from, int to, int piece, bool check) {
    Move m = move(PAWN, from, to);
    m.isPromotion = 1;
    m.promotionPiece = static_cast<std::int8_t>(piece);
    m.givesCheck = check ? 1 : 0;
    return m;
}

Move withCheck(Move m) {
    m.givesCheck = 1;
    return m;
}

Move castling() {
    Move m = move(KING, 4, 6);
    m.castle = CASTLE_KING_SIDE;
    return m;
}

// The pair in the order sortMoves gives it.
std::vector<Move> sortedPair(const Move& a, const Move& b) {
    Move pair[] = {a, b};
    sortMoves(pair, 2, processHistory());
    return {pair[0], pair[1]};
}

TEST(MoveOrdering, SortPutsTheFirstMoveFirstBothWays) {
    struct Case {
        const char* name;
        Move first;
        Move second;
        int historyOfFirst;
        int historyOfSecond;
    };
    // Pieces count from pawn 0 to king 5. Pawn takes queen is worth 4, between the plain promotion
    // at 140 and the checking one at 1. Queen takes a defended rook is 3 - 4 = -1, below the
    // undefended knight at 1. Knight takes knight is 0 like a quiet move, and being a capture then
    // decides. History is compared before the kind of move, so 5 points beat castling.
    const Case cases[] = {
        {"queen promotion before pawn takes queen", promotion(52, 60, QUEEN, false),
         capture(PAWN, 51, 60, QUEEN, false), 0, 0},
        {"pawn takes queen before a checking promotion", capture(PAWN, 51, 60, QUEEN, false),
         promotion(52, 60, QUEEN, true), 0, 0},
        {"castling before a knight move", castling(), move(KNIGHT, 1, 18), 0, 0},
        {"knight move before a bishop move", move(KNIGHT, 1, 18), move(BISHOP, 2, 11), 0, 0},
        {"king move before a pawn move", move(KING, 4, 5), move(PAWN, 12, 20), 0, 0},
        {"even capture before a quiet move", capture(KNIGHT, 18, 35, KNIGHT, false),
         move(KNIGHT, 1, 11), 0, 0},
        {"undefended knight before a queen taking a defended rook",
         capture(QUEEN, 3, 59, KNIGHT, true), capture(QUEEN, 3, 56, ROOK, false), 0, 0},
        {"quiet check before a quiet move", withCheck(move(BISHOP, 2, 38)), move(KNIGHT, 1, 18), 0,
         0},
        {"pawn to the seventh before a move with more history", move(PAWN, 43, 51),
         move(KNIGHT, 1, 18), 0, 9},
        {"more history before castling", move(KNIGHT, 6, 21), castling(), 5, 0},
    };
    for (const Case& c : cases) {
        resetHistory();
        addHistory(WHITE, c.first.from, c.first.to, c.historyOfFirst);
        addHistory(WHITE, c.second.from, c.second.to, c.historyOfSecond);
        // Only the squares are compared, because the sort may overwrite orderMark with TIED.
        EXPECT_TRUE(sameSquares(sortedPair(c.first, c.second)[0], c.first)) << c.name;
        EXPECT_TRUE(sameSquares(sortedPair(c.second, c.first)[0], c.first)) << c.name;
    }
    // Leaves no history behind for tests that run later in the same process.
    resetHistory();
}

TEST(MoveOrdering, EqualDefendedCapturesAreMarkedAndDrawnAtRandom) {
    const Move a = capture(QUEEN, 3, 59, ROOK, false);
    const Move b = capture(QUEEN, 3, 56, ROOK, false);
    seedRandom(11);
    // Looks ahead at the draw the sort will make: a set low bit puts the first of the two moves in
    // front. The seed is then set again so that sortMoves gets that same draw.
    const bool aFirst = (nextRandom() & 1) != 0;
    seedRandom(11);
    const std::vector<Move> sorted = sortedPair(a, b);
    EXPECT_TRUE(sameSquares(sorted[0], aFirst ? a : b));
    EXPECT_EQ(sorted[0].orderMark, OrderMark::TIED);
    EXPECT_EQ(sorted[1].orderMark, OrderMark::TIED);
}

TEST(MoveOrdering, HistorySaturatesInsteadOfOverflowing) {
    resetHistory();
    addHistory(BLACK, 12, 28, INT_MAX - 5);
    addHistory(BLACK, 12, 28, 10);
    EXPECT_EQ(historyScore(BLACK, 12, 28), INT_MAX);
    EXPECT_EQ(historyScore(WHITE, 12, 28), 0);
    resetHistory();
}

// The orderMoves cases share a position and a sorted baseline.
class OrderMovesTest : public ::testing::Test {
  protected:
    // The key must be set before ordered() runs, as that passes it on to orderMoves. The baseline
    // is taken while the hash table is still empty.
    void SetUp() override {
        resetHistory();
        setUp(board, "4k3/8/8/8/8/8/4P3/R3K2R w KQ - 0 1");
        key = board.positionKey();
        sorted = texts(ordered());
    }

    // The list after orderMoves at ply, with a fixed seed.
    MoveList ordered(int ply = 0) {
        MoveList list = board.generateMoves();
        // Seeding before each call makes random ties fall the same way, so that two lists differ
        // only by the move brought forward.
        seedRandom(3);
        orderMoves(search, list, ply, static_cast<std::uint32_t>(key),
                   static_cast<std::uint32_t>(key >> 32));
        return list;
    }

    static std::vector<std::string> texts(const MoveList& list) { return moveTexts(list); }

    // The sorted order with one move brought to the front.
    std::vector<std::string> withFront(const std::string& front) const {
        std::vector<std::string> result{front};
        for (const std::string& text : sorted)
            if (text != front) result.push_back(text);
        return result;
    }

    void storeHashMove(const Move& m) {
        search.hashTable->store(static_cast<std::uint32_t>(key),
                                static_cast<std::uint32_t>(key >> 32), 3, 0, m, EXACT_BOUND);
    }

    Board board;
    // Declared before search, whose initializer uses it; members are built in the order of
    // declaration.
    HashTable table;
    Search search{EvaluationParameters{}, table};
    std::uint64_t key = 0;
    std::vector<std::string> sorted;
};

TEST_F(OrderMovesTest, FirstIterationUsesNeitherLineNorHashMove) {
    search.iterationDepth = 1;
    const Move hashMove = findMove(board.generateMoves(), "a1a8");
    storeHashMove(hashMove);
    search.pv[0] = hashMove;
    const MoveList list = ordered();
    EXPECT_EQ(texts(list), sorted);
}

TEST_F(OrderMovesTest, LaterIterationsBringTheLineMoveOrTheHashMoveForward) {
    // The last move of the baseline is used because bringing it to the front is sure to change the
    // list.
    const std::string last = sorted.back();
    const Move lineMove = findMove(board.generateMoves(), last);
    search.iterationDepth = 2;
    search.pv[0] = lineMove;
    EXPECT_EQ(texts(ordered()), withFront(last)) << "line move at ply 0";

    // At ply 1 with an empty root line the line is not followed: the hash move comes
    // first, not the line's move at ply 1, and takes neither mark nor score along.
    search.pvTable[0][0] = Move{};
    search.pv[1] = findMove(board.generateMoves(), sorted[1]);
    Move hashMove = lineMove;
    hashMove.orderMark = OrderMark::UNDEFENDED_CAPTURE;
    hashMove.score = 77;
    storeHashMove(hashMove);
    const MoveList list = ordered(1);
    EXPECT_EQ(texts(list), withFront(last));
    EXPECT_EQ(list[0].orderMark, OrderMark::NONE);
    EXPECT_EQ(list[0].score, 0);
}

TEST_F(OrderMovesTest, AbsentOrEmptyHashMovesLeaveTheSortedOrder) {
    // From the second iteration on the hash move is used, so an unchanged order here means that
    // the stored move was turned down, not that it was never looked up.
    search.iterationDepth = 3;
    search.pvTable[0][0] = Move{};
    storeHashMove(Move{});
    EXPECT_EQ(texts(ordered(1)), sorted) << "empty hash move";
    Move absent = move(QUEEN, 3, 59);  // no queen on d1
    absent.colour = WHITE;
    storeHashMove(absent);
    EXPECT_EQ(texts(ordered(1)), sorted) << "hash move not in the list";
    search.iterationDepth = 2;
    search.pv[0] = absent;
    EXPECT_EQ(texts(ordered(0)), sorted) << "line move not in the list";
}

}  // namespace
}  // namespace tarn::test
