/*
 * Checks the tablebase interface against endings with known answers and against itself. Most tests
 * run on the 3-piece tables that the shared fixture opens before and closes after each of them, so
 * a test may close or replace the tables without harming the next. Hand-picked positions pin down
 * results and distances; for randomly drawn ones the probe of the position and the ratings of its
 * moves have to agree. The last test needs no tables and covers the closed state.
 */
#include "tablebases/tablebases.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/checkmate.h"
#include "board/fen.h"
#include "board/notation.h"
#include "support/test_support.h"
#include "tablebase_fixtures.h"

namespace tarn::tablebases {
namespace {

using Tables = test::ShippedTablesTest;

// Marks rows where only the result is checked; the distances stated are 0 or more, so -1 cannot
// clash.
constexpr int ANY_DISTANCE = -1;

// A legal position of two kings and one more man, either colour and side to move.
std::string randomThreeMen(std::mt19937& random) {
    static constexpr char MEN[] = "RQPrqp";
    for (;;) {
        std::string squares(64, '.');
        const char man = MEN[random() % 6];
        // Braced initialisers are evaluated left to right, so a given seed draws the same squares
        // with every compiler.
        const int places[3] = {int(random() % 64), int(random() % 64), int(random() % 64)};
        // Setting bit 0x20 turns an ASCII capital into its small letter, so one comparison covers
        // both pawns. Squares 0 to 7 are the first rank and 56 to 63 the eighth, where no pawn can
        // stand.
        const bool pawnOnEdge = (man | 0x20) == 'p' && (places[2] < 8 || places[2] >= 56);
        if (places[0] == places[1] || places[0] == places[2] || places[1] == places[2] ||
            pawnOnEdge)
            continue;
        squares[places[0]] = 'K';
        squares[places[1]] = 'k';
        squares[places[2]] = man;
        std::string fen;
        // FEN lists the eighth rank first, hence the downward count. Empty squares gather in gap
        // and are written as one digit before the next man or at the rank's end: a rook alone on
        // the c-file gives "2R5". A gap is at most 8, so one digit is enough.
        for (int rank = 7; rank >= 0; --rank) {
            int gap = 0;
            for (int file = 0; file < 8; ++file) {
                const char c = squares[rank * 8 + file];
                if (c == '.') {
                    ++gap;
                    continue;
                }
                if (gap > 0) fen += char('0' + gap);
                fen += c;
                gap = 0;
            }
            if (gap > 0) fen += char('0' + gap);
            if (rank > 0) fen += '/';
        }
        fen += random() % 2 ? " w - - 0 1" : " b - - 0 1";
        Board board;
        // setFromFen returns something only when it refuses the position; then all is drawn anew,
        // so callers get a FEN that the parser accepts.
        if (!setFromFen(board, fen)) return fen;
    }
}

TEST_F(Tables, WinDrawAndLossForTheSideToMove) {
    const struct {
        const char* fen;
        Wdl wdl;
        int plies;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", Wdl::WIN, 1},  // Ra8 mates
        {"7k/8/6K1/8/8/8/8/R7 b - - 0 1", Wdl::LOSS, ANY_DISTANCE},
        {"R6k/8/6K1/8/8/8/8/8 b - - 0 1", Wdl::LOSS, 0},   // mated already
        {"8/8/8/8/8/6k1/r7/7K w - - 0 1", Wdl::LOSS, 2},   // Kg1 forced, Ra1 mates
        {"r7/8/8/8/8/6k1/8/7K b - - 0 1", Wdl::WIN, 1},    // Ra1 mates
        {"7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", Wdl::WIN, 1},   // Qb8 mates
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", Wdl::DRAW, 0},  // stalemate
        {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", Wdl::WIN, 1},
        {"4k3/4P3/4K3/8/8/8/8/8 b - - 0 1", Wdl::DRAW, 0},  // stalemate
        {"8/8/8/8/8/4k3/4p3/4K3 w - - 0 1", Wdl::DRAW, 0},  // the same for black
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", Wdl::WIN, ANY_DISTANCE},
        {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", Wdl::LOSS, ANY_DISTANCE},
        {"8/8/8/8/8/8/1r6/K6k w - - 0 1", Wdl::DRAW, 0},  // Kxb2 is the only move
        {"8/8/8/8/8/8/1r6/K6k b - - 0 1", Wdl::WIN, ANY_DISTANCE},
        {"8/8/8/4k3/8/8/8/2B1K3 w - - 0 1", Wdl::DRAW, 0},
        {"8/8/8/4k3/8/8/8/2n1K3 b - - 0 1", Wdl::DRAW, 0},
        {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", Wdl::DRAW, 0},
    };
    for (const auto& c : cases) {
        const auto board = test::boardFromFen(c.fen);
        EXPECT_EQ(probeWdl(*board), c.wdl) << c.fen;
        const auto dtm = probeDtm(*board);
        ASSERT_TRUE(dtm.has_value()) << c.fen;
        EXPECT_EQ(dtm->wdl, c.wdl) << c.fen;
        if (c.plies != ANY_DISTANCE) {
            EXPECT_EQ(dtm->pliesToMate, c.plies) << c.fen;
        }
    }
}

// Each move's value for its mover, in generation order.
std::map<std::string, TablebaseValue> ratingsOf(const Board& board) {
    std::map<std::string, TablebaseValue> ratings;
    for (const RatedMove& rated : rateMoves(board)) ratings[moveToText(rated.move)] = rated.value;
    return ratings;
}

TEST_F(Tables, TheMoveThatKeepsTheResult) {
    // Only the double step leaves the square of the king: h2h3 and every king move draw.
    const auto runner = test::boardFromFen("1k6/8/8/8/8/8/7P/K7 w - - 0 1");
    EXPECT_EQ(moveToText(bestMove(*runner).value()), "h2h4");
    for (const auto& [move, value] : ratingsOf(*runner))
        EXPECT_EQ(value.wdl, move == "h2h4" ? Wdl::WIN : Wdl::DRAW) << move;

    // A queen stalemates the king in the corner, a rook mates in two: g8R Ka2, Ra8.
    const auto corner = test::boardFromFen("8/6P1/8/8/8/8/2K5/k7 w - - 0 1");
    const auto promotions = ratingsOf(*corner);
    EXPECT_EQ(moveToText(bestMove(*corner).value()), "g7g8R");
    // The distance includes the move itself: g7g8R, the king's reply and the mate make 3 plies.
    // The stalemating promotion is a draw at distance 0.
    EXPECT_EQ(promotions.at("g7g8R"), (TablebaseValue{Wdl::WIN, 3}));
    EXPECT_EQ(promotions.at("g7g8Q"), (TablebaseValue{Wdl::DRAW, 0}));

    EXPECT_EQ(moveToText(bestMove(*test::boardFromFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1")).value()),
              "a1a8");
    EXPECT_EQ(moveToText(bestMove(*test::boardFromFen("8/8/8/8/8/8/1r6/K6k w - - 0 1")).value()),
              "a1b2");
    // Mated and stalemated: no move at all.
    EXPECT_FALSE(bestMove(*test::boardFromFen("R6k/8/6K1/8/8/8/8/8 b - - 0 1")));
    EXPECT_FALSE(bestMove(*test::boardFromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")));
}

// A position is worth what its best move keeps, and the best move is the one with the
// best value: translation, colours and distances agree at every level.
TEST_F(Tables, EachPositionIsWorthItsBestMove) {
    std::mt19937 random(20240607);
    for (int i = 0; i < 300; ++i) {
        const std::string fen = randomThreeMen(random);
        const auto board = test::boardFromFen(fen);
        const auto value = probeDtm(*board);
        ASSERT_TRUE(value.has_value()) << fen;
        EXPECT_EQ(probeWdl(*board), value->wdl) << fen;
        const std::vector<RatedMove> rated = rateMoves(*board);
        // With three men and no castling rights, an empty list must mean that no move exists, not
        // that the tables had no answer. Check alone then settles the value: a loss if mated, a
        // draw if stalemated, both at distance 0.
        if (rated.empty()) {
            ASSERT_TRUE(board->generateMoves().empty()) << fen;
            const bool inCheck =
                board->isAttacked(board->kingSquare[board->sideToMove], board->sideToMove);
            EXPECT_EQ(*value, (TablebaseValue{inCheck ? Wdl::LOSS : Wdl::DRAW, 0})) << fen;
            continue;
        }
        const auto best = bestMove(*board);
        ASSERT_TRUE(best.has_value()) << fen;
        int bestPreference = preference(rated.front().value);
        // Move values are from the mover's side and count the move itself, so they compare with
        // the position's own value without a shift. No move may beat it, and the maximum checked
        // below must reach it.
        for (const RatedMove& move : rated) {
            EXPECT_LE(preference(move.value), preference(*value)) << fen;
            bestPreference = std::max(bestPreference, preference(move.value));
        }
        for (const RatedMove& move : rated) {
            if (move.move == *best) {
                EXPECT_EQ(move.value, *value) << fen;
            }
        }
        EXPECT_EQ(bestPreference, preference(*value)) << fen;
    }
}

// Both sides follow the tables: every ply brings the mate one ply nearer, and the
// announced distance ends in mate, through promotion too.
TEST_F(Tables, BestMovesPlayedOutMateInTheAnnouncedDistance) {
    for (const char* fen : {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "8/8/3k4/8/8/2K5/8/7R b - - 0 1",
                            "7r/8/8/8/3K4/8/8/k7 w - - 0 1", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1"}) {
        const auto board = test::boardFromFen(fen);
        const auto start = probeDtm(*board);
        ASSERT_TRUE(start.has_value()) << fen;
        // A draw has no mate to play towards, and its distance of 0 would skip the loop.
        ASSERT_NE(start->wdl, Wdl::DRAW) << fen;
        TablebaseValue expected = *start;
        for (int ply = 0; ply < start->pliesToMate; ++ply) {
            const auto move = bestMove(*board);
            ASSERT_TRUE(move.has_value()) << fen << " ply " << ply;
            board->makeMove(*move);
            // Each ply changes the side to move, so win and loss swap while the distance drops by
            // one: a win in 3 becomes a loss in 2, a win in 1, then a loss in 0, which is mate for
            // the side to move.
            expected = {expected.wdl == Wdl::WIN ? Wdl::LOSS : Wdl::WIN, expected.pliesToMate - 1};
            ASSERT_EQ(probeDtm(*board), expected) << fen << " after " << moveToText(*move);
        }
        EXPECT_TRUE(isCheckmate(*board)) << fen;
    }
}

TEST_F(Tables, PositionsOutsideTheTablesAreNotProbed) {
    const std::uint64_t before = probeCount();
    for (const char* fen : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
             "8/8/8/4k3/8/8/3PP3/4K3 w - - 0 1",  // four men
             "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",    // three, but white may castle
             "r3k3/8/8/8/8/8/8/4K3 w q - 0 1",
         }) {
        const auto board = test::boardFromFen(fen);
        EXPECT_FALSE(probeWdl(*board)) << fen;
        EXPECT_FALSE(probeDtm(*board)) << fen;
        EXPECT_TRUE(rateMoves(*board).empty()) << fen;
        EXPECT_FALSE(bestMove(*board)) << fen;
    }
    EXPECT_EQ(probeCount(), before);
    const auto board = test::boardFromFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1");
    ASSERT_TRUE(probeWdl(*board));
    ASSERT_TRUE(probeDtm(*board));
    // One result probe and one distance probe add one each; the refused positions above added
    // nothing.
    EXPECT_EQ(probeCount(), before + 2);
}

// A refused folder leaves the open tables open; close() closes them, twice is harmless.
TEST_F(Tables, RefusalsLeaveTheTablesAsTheyWere) {
    const auto board = test::boardFromFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1");
    EXPECT_FALSE(open("/no/such/folder", 4).opened());
    EXPECT_FALSE(open("", 4).opened());
    // Cache sizes of 0 and of one above the maximum are both refused. The folder itself is good
    // here, so the message has to blame the cache.
    EXPECT_NE(open(test::SHIPPED_CP4, 0).error.find("cache"), std::string::npos);
    EXPECT_FALSE(open(test::SHIPPED_CP4, MAX_CACHE_MEGABYTES + 1).opened());
    EXPECT_EQ(largestPieces(), 3);
    EXPECT_EQ(probeWdl(*board), Wdl::WIN);

    // The fixture closes once more after the test, so a third call has to be harmless too.
    close();
    close();
    EXPECT_EQ(largestPieces(), 0);
    EXPECT_FALSE(probeWdl(*board));
    EXPECT_FALSE(bestMove(*board));
}

// Every scheme's folder holds the same tables; opening one closes the one before.
TEST_F(Tables, EverySchemeGivesTheSameAnswers) {
    std::mt19937 random(7);
    std::vector<std::string> fens;
    for (int i = 0; i < 40; ++i) fens.push_back(randomThreeMen(random));
    std::vector<std::optional<TablebaseValue>> reference;
    // Collected while the fixture's tables are still open, since the loop below replaces them. It
    // also opens with a cache of 1 where the fixture used 4, so the cache size must not change an
    // answer either.
    for (const std::string& fen : fens) reference.push_back(probeDtm(*test::boardFromFen(fen)));
    for (const char* scheme : {"/gtb1", "/gtb2", "/gtb3", "/gtb4"}) {
        const OpenResult opened = open(test::SHIPPED_TABLES + scheme, 1);
        ASSERT_TRUE(opened.opened()) << scheme << ": " << opened.error;
        for (std::size_t i = 0; i < fens.size(); ++i)
            EXPECT_EQ(probeDtm(*test::boardFromFen(fens[i])), reference[i]) << scheme << fens[i];
    }
}

TEST(TablebasesClosed, NoFolderMeansNoAnswer) {
    // Sets the closed state itself, so the test does not depend on what ran before. It uses no
    // fixture and therefore runs without the library or the tables as well.
    close();
    const auto board = test::boardFromFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1");
    const std::uint64_t before = probeCount();
    EXPECT_EQ(largestPieces(), 0);
    EXPECT_FALSE(probeWdl(*board));
    EXPECT_FALSE(probeDtm(*board));
    EXPECT_FALSE(bestMove(*board));
    EXPECT_FALSE(open("/no/such/folder", 4).opened());
    EXPECT_FALSE(probeWdl(*board));
    EXPECT_EQ(probeCount(), before);
    // Only a build without the library on a machine that has the tables gets here: the error must
    // then name the missing library, as the folder is there.
    if (!hasLibrary() && std::filesystem::is_directory(test::SHIPPED_CP4)) {
        const OpenResult opened = open(test::SHIPPED_CP4, 4);
        EXPECT_NE(opened.error.find("no tablebase library"), std::string::npos) << opened.error;
    }
}

}  // namespace
}  // namespace tarn::tablebases
