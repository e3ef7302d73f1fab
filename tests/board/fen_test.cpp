/*
 * Exercises setFromFen from four sides: the fields it fills, the spacing it accepts, the input it
 * rejects and its behaviour on damaged text. The reader returns an empty optional on success and a
 * reason on failure, hence the ASSERT_FALSE around calls that must succeed. Whole boards are
 * compared through test::describe, while the position key is compared with a fresh computation to
 * show that the incremental state was rebuilt too.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "support/test_support.h"

namespace tarn {
namespace {

TEST(Fen, ReadsEveryField) {
    // Playing a move first leaves one undo entry and Black to move, so the zero undoCount below
    // shows that loading a FEN drops the earlier game.
    Board board;
    board.makeMove(board.generateMoves()[0]);
    ASSERT_FALSE(setFromFen(board, "r3k2r/8/8/8/3pP3/8/8/R3K2R b Kq e3 5 40"));
    EXPECT_EQ(board.undoCount, 0);
    EXPECT_EQ(board.sideToMove, BLACK);
    // "Kq" gives each side a different single right, so a reader that swapped the colours or the
    // wings would fail here.
    EXPECT_EQ(board.castlingRights[WHITE], CASTLE_KING_SIDE);
    EXPECT_EQ(board.castlingRights[BLACK], CASTLE_QUEEN_SIDE);
    EXPECT_EQ(board.enPassantFile, 4);
    EXPECT_EQ(board.kingSquare[WHITE], 4);
    EXPECT_EQ(board.kingSquare[BLACK], 60);
    // Square 28 = 3 * 8 + 4 is e4 and 27 is d4. Square 20 is e3, the square the white pawn passed
    // over, which must stay empty although the FEN names it.
    EXPECT_EQ(board.colours[28], WHITE);
    EXPECT_EQ(board.pieces[28], PAWN);
    EXPECT_EQ(board.colours[27], BLACK);
    EXPECT_EQ(board.colours[20], EMPTY);
    EXPECT_EQ(board.pieces[63], ROOK);
    EXPECT_EQ(board.positionKey(), board.computeKey());

    // Without clocks, and with no rights and no en-passant file.
    ASSERT_FALSE(setFromFen(board, "4k3/8/8/8/8/8/8/4K3 w - -"));
    // The same board is reused, so rights and an en-passant file left over from the first FEN
    // would show up here.
    EXPECT_EQ(board.castlingRights[WHITE], 0);
    EXPECT_EQ(board.castlingRights[BLACK], 0);
    EXPECT_EQ(board.enPassantFile, NO_EN_PASSANT);
    EXPECT_EQ(board.sideToMove, WHITE);
}

// Any run of white space separates the fields, the same white space the console's words use.
TEST(Fen, FieldsSeparatedByAnyWhiteSpace) {
    Board board;
    ASSERT_FALSE(setFromFen(board, "r3k2r/8/8/8/3pP3/8/8/R3K2R b Kq e3 5 40"));
    const std::string reference = test::describe(board);
    for (const char* fen : {"  r3k2r/8/8/8/3pP3/8/8/R3K2R\tb Kq\r\ne3 5 40\n",
                            "r3k2r/8/8/8/3pP3/8/8/R3K2R\vb\fKq e3  5 40"}) {
        // Going back to the initial position between readings keeps a match with the reference
        // from being a leftover of the previous load.
        board.setInitialPosition();
        ASSERT_FALSE(setFromFen(board, fen)) << fen;
        EXPECT_EQ(test::describe(board), reference) << fen;
    }
}

TEST(Fen, StartFenIsTheInitialPosition) {
    // One board serves both descriptions because they include the position key, which depends on
    // the random keys a board holds.
    Board board;
    const std::string initial = test::describe(board);
    ASSERT_FALSE(setFromFen(board, START_FEN));
    EXPECT_EQ(test::describe(board), initial);
}

TEST(Fen, RejectsMalformedInputWithAReason) {
    // Each entry should fail for one main reason, grouped roughly by field: placement, side,
    // castling, en passant, clocks, field count, then positions that are well formed but
    // impossible in play.
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",             // 7 ranks
        "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // 9 ranks
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",    // 9 files
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",     // 7 files
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // 9 files
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
        "rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // unknown letter
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",    // no black king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1",    // no white king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1",    // two white kings
        "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                            // pawn on rank 8
        "4k3/8/8/8/8/8/8/p3K3 w - - 0 1",                            // pawn on rank 1
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",  // side
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1",  // castling
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KKkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",   // en passant
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",   // wrong rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1",   // no pawn passed
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",    // clock
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 7",  // extra field
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",          // too few fields
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",         // black, not to move, in check
        "8/8/8/8/8/8/3kK3/8 w - - 0 1",            // kings side by side
        "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1",   // 9 pawns
        "QQQQk3/8/8/8/8/8/PPPPPP2/4K3 b - - 0 1",  // 3 promoted queens, 2 pawns missing
    };
    for (const char* fen : bad) {
        // A fresh board per entry keeps a failure from spilling into the next one, and its initial
        // position is what a rejected FEN must leave in place.
        Board board;
        const std::string before = test::describe(board);
        const auto error = setFromFen(board, fen);
        // This has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(error.has_value()) << fen;
        EXPECT_FALSE(error->empty()) << fen;
        EXPECT_EQ(test::describe(board), before) << "a rejected FEN changed the board: " << fen;
    }
}

// Neither random bytes nor damaged FENs may crash the reader or leave a broken board.
TEST(Fen, SurvivesAnyBytes) {
    // The fixed seed repeats the same sequence of texts on each run, so a failure can be
    // reproduced.
    std::mt19937 random(2024);
    const std::string good = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const std::string alphabet = "pnbrqkPNBRQK12345678/ wb-KQkqabcdefgh09\t\x80\xff";
    Board board;
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < edits; ++i) {
            // The extra 1 lets an insertion land at the very end. Erasing and overwriting need an
            // existing character, so they skip that position.
            const std::size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    text.insert(at, 1, c);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = c;
                    break;
            }
        }
        // One trial in four discards the edited FEN for 0 to 39 arbitrary bytes, which may include
        // zero bytes.
        if (trial % 4 == 0) {
            text.resize(random() % 40);
            for (char& c : text) c = static_cast<char>(random());
        }
        // Rejected texts need no check here; the board carries over to the next trial, so later
        // loads start from whatever position was last accepted.
        if (!setFromFen(board, text)) {
            // An accepted FEN gives a usable position.
            ASSERT_EQ(board.positionKey(), board.computeKey()) << text;
            const MoveList list = board.generateMoves();
            for (const Move& move : list) {
                // Each move is taken back at once because the list was generated for the position
                // before it.
                board.makeMove(move);
                board.unmakeMove();
            }
        }
    }
}

}  // namespace
}  // namespace tarn
