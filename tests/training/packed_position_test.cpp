/*
 * Checks the 32-byte position record against each form it converts to and from: a board, a FEN,
 * raw bytes and a line of text. Random games and chosen FENs must survive the trip unchanged, and
 * one position pins the exact bytes. The rest feeds in values, lines and records that must be
 * refused, where std::nullopt stands for success and anything else is the reason. Boards are
 * reused from one conversion to the next, so unpacking has to replace all that the last position
 * left.
 */
#include "training/packed_position.h"

#include <gtest/gtest.h>

#include <random>

#include "board/fen.h"
#include "board/test_positions.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// What a record keeps of a board: the placement, side, rights and en-passant file.
std::string recordedPart(const Board& board) {
    std::string text;
    for (int square = 0; square < 64; ++square) {
        // Colour is tested first, so an empty square's piece value never picks a letter. A black
        // queen gives 1 * 6 + 4 = 10, which is 'q'.
        text += board.colours[square] == EMPTY
                    ? '.'
                    : "PNBRQKpnbrqk"[board.colours[square] * 6 + board.pieces[square]];
    }
    text += ' ' + std::to_string(board.sideToMove) + ' ' + std::to_string(board.castlingRights[0]) +
            std::to_string(board.castlingRights[1]) + ' ' + std::to_string(board.enPassantFile);
    return text;
}

// Packs, goes through the bytes, unpacks onto a fresh board and packs again.
void expectRoundTrip(const Board& board, const PositionLabel& label, Board& work) {
    const PackedPosition packed = packPosition(board, label);
    const PackedBytes bytes = encodePosition(packed);
    const PackedPosition decoded = decodePosition(bytes);
    ASSERT_EQ(decoded, packed);
    // The ASSERT leaves only this function, so a failure here does not stop the caller's walk.
    ASSERT_EQ(unpackPosition(decoded, work), std::nullopt) << fenOfPacked(decoded);
    EXPECT_EQ(recordedPart(work), recordedPart(board)) << fenOfPacked(decoded);
    // Packing the unpacked board with the same label must give an equal record, which also covers
    // fields that recordedPart() leaves out.
    EXPECT_EQ(packPosition(work, label), packed);
    EXPECT_EQ(decoded.score, label.whiteScore);
    EXPECT_EQ(decoded.halfmoveClock, label.halfmoveClock);
    EXPECT_EQ(decoded.fullmoveNumber, label.fullmoveNumber);
}

TEST(PackedPosition, RandomGamesRoundTripThroughTheRecord) {
    std::mt19937 random(29);
    Board work;
    int enPassant = 0, promoted = 0, blackToMove = 0, lostRights = 0;
    test::RandomGameHooks hooks;
    hooks.position = [&](Board& board) {
        // The cast comes before the subtraction because the generator's result is unsigned and
        // would wrap below zero; scores run from -2000 to 2000. Braced initialisers are evaluated
        // left to right, so the seed gives the same labels on every run.
        const PositionLabel label{.whiteScore = static_cast<int>(random() % 4001) - 2000,
                                  .result = static_cast<GameResult>(random() % 3),
                                  .halfmoveClock = static_cast<int>(random() % 101),
                                  .fullmoveNumber = board.undoCount / 2 + 1};
        expectRoundTrip(board, label, work);
        enPassant += board.enPassantFile != NO_EN_PASSANT;
        blackToMove += board.sideToMove == BLACK;
        // A side's value of 3 means both castling rights are held, so anything else on either side
        // counts as rights lost.
        lostRights += board.castlingRights[WHITE] != 3 || board.castlingRights[BLACK] != 3;
        int queens = 0;
        for (int square = 0; square < 64; ++square) {
            queens += board.colours[square] != EMPTY && board.pieces[square] == QUEEN;
        }
        // Queens of both colours are counted together, and more than two are taken as a sign of
        // promotion. One made after a queen was captured may go uncounted.
        promoted += queens > 2;
    };
    test::walkRandomGames(random, 40, 300, hooks);
    // The walk must have met what the record encodes beyond the placement.
    EXPECT_GT(enPassant, 0);
    EXPECT_GT(promoted, 0);
    EXPECT_GT(blackToMove, 0);
    EXPECT_GT(lostRights, 0);
}

TEST(PackedPosition, FensRoundTripWithTheirClocks) {
    // The clocks reach the largest values their fields hold, 255 in one byte and 65535 in two. The
    // en-passant squares f6 and d3 each have a pawn placed to capture there.
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 3 17",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w Kq f6 0 3",
        "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b Qk d3 0 3",
        "QQQ5/8/7q/4k2q/7q/8/K7/7N b - - 12 80",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 99 65535",
        "7k/8/8/8/8/8/8/K7 b - - 255 200",
    };
    Board board;
    for (const char* fen : fens) {
        PackedPosition packed;
        ASSERT_EQ(packFen(fen, -731, GameResult::BLACK_WON, board, packed), std::nullopt) << fen;
        // The comparison is of text, so each FEN above must be spelt just as fenOfPacked() writes
        // it, clocks included.
        EXPECT_EQ(fenOfPacked(packed), fen);
        EXPECT_EQ(decodePosition(encodePosition(packed)), packed);
    }
}

TEST(PackedPosition, ClocksDefaultAndOutOfRangeValuesAreRefused) {
    Board board;
    PackedPosition packed;
    ASSERT_EQ(packFen(KIWIPETE, 0, GameResult::DRAW, board, packed), std::nullopt);
    EXPECT_EQ(packed.halfmoveClock, 0);
    EXPECT_EQ(packed.fullmoveNumber, 1);
    struct Case {
        const char* fen;
        int score;
    };
    // Each number is one past its field's range. Plain narrowing would hide that: 256 would be
    // stored as 0 and 32768 as -32768. The last FEN has no white king.
    const Case refused[] = {
        {"7k/8/8/8/8/8/8/K7 w - - 256 1", 0},   {"7k/8/8/8/8/8/8/K7 w - - 0 65536", 0},
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 32768}, {"7k/8/8/8/8/8/8/K7 w - - 0 1", -32769},
        {"7k/8/8/8/8/8/8/8 w - - 0 1", 0},
    };
    for (const Case& c : refused) {
        EXPECT_NE(packFen(c.fen, c.score, GameResult::DRAW, board, packed), std::nullopt)
            << c.fen << " " << c.score;
    }
}

TEST(PackedPosition, BytesAreTheRecordLayoutLittleEndian) {
    Board board;
    PackedPosition packed;
    ASSERT_EQ(packFen(START_FEN, -123, GameResult::WHITE_WON, board, packed), std::nullopt);
    // Two pieces share a byte, the first in the low nibble: rook 3 and knight 1 give 0x13. The
    // score -123 is 0xff85, stored low byte first. In the castling byte the low nibble holds the
    // four rights and the high nibble the en-passant file, with 0xf for none.
    const PackedBytes expected = {
        0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff,  // occupancy
        0x13, 0x42, 0x25, 0x31, 0x00, 0x00, 0x00, 0x00,  // RNBQKBNR, eight white pawns
        0x66, 0x66, 0x66, 0x66, 0x79, 0xa8, 0x8b, 0x97,  // eight black pawns, rnbqkbnr
        0x85, 0xff,                                      // -123
        0x02, 0x00, 0x00, 0xff,                          // 1-0, white, clock 0, KQkq and none
        0x01, 0x00,                                      // move 1
    };
    EXPECT_EQ(encodePosition(packed), expected);
}

TEST(PackedPosition, TextFormReadsBackToTheSameRecord) {
    Board board;
    PackedPosition packed;
    ASSERT_EQ(packFen("rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b Qk d3 0 3", 45,
                      GameResult::DRAW, board, packed),
              std::nullopt);
    const std::string line = positionLine(packed);
    EXPECT_EQ(line, "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b Qk d3 0 3 | 45 | 1/2-1/2");
    PackedPosition read;
    ASSERT_EQ(readPositionLine(line, board, read), std::nullopt);
    EXPECT_EQ(read, packed);
    // Blanks around the bars and at the ends are optional when reading; writing gives a single
    // form, with one blank on each side of a bar.
    ASSERT_EQ(readPositionLine("  7k/8/8/8/8/8/8/K7 w - - 4 9|-12|0-1 ", board, read),
              std::nullopt);
    EXPECT_EQ(positionLine(read), "7k/8/8/8/8/8/8/K7 w - - 4 9 | -12 | 0-1");
}

TEST(PackedPosition, MalformedLinesAreRefused) {
    // Among these are too few and too many fields, a score that is blank, fractional or two
    // numbers, an unfinished result, and a rank "K8" that adds up to nine squares.
    const char* lines[] = {
        "",
        "7k/8/8/8/8/8/8/K7 w - - 0 1",
        "7k/8/8/8/8/8/8/K7 w - - 0 1 | 12",
        "7k/8/8/8/8/8/8/K7 w - - 0 1 | 12 | 1-0 | 3",
        "7k/8/8/8/8/8/8/K7 w - - 0 1 | 1.5 | 1-0",
        "7k/8/8/8/8/8/8/K7 w - - 0 1 | 12 13 | 1-0",
        "7k/8/8/8/8/8/8/K7 w - - 0 1 | 12 | 1/2",
        "7k/8/8/8/8/8/8/K7 w - - 0 1 | | 1-0",
        "7k/8/8/8/8/8/8/K8 w - - 0 1 | 12 | 1-0",
    };
    Board board;
    for (const char* line : lines) {
        PackedPosition packed;
        EXPECT_NE(readPositionLine(line, board, packed), std::nullopt) << line;
    }
}

TEST(PackedPosition, DamagedRecordsAreRefused) {
    Board board;
    PackedPosition good;
    ASSERT_EQ(packFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, GameResult::DRAW, board, good),
              std::nullopt);
    struct Case {
        const char* what;
        void (*damage)(PackedPosition&);
    };
    // The good record has two pieces, so pieces[0] is 0xb5 and every later nibble must be zero. A
    // full occupancy claims 64 pieces where the nibbles have room for 32. 0x55 makes both kings
    // white, and 0x30 names file 3 with no pawn on the board.
    const Case cases[] = {
        {"piece code 12", [](PackedPosition& p) { p.pieces[0] = 0xc5; }},
        {"a nibble past the last piece", [](PackedPosition& p) { p.pieces[1] = 0x01; }},
        {"33 pieces", [](PackedPosition& p) { p.occupancy = ~0ULL; }},
        {"result 3", [](PackedPosition& p) { p.result = 3; }},
        {"side 2", [](PackedPosition& p) { p.sideToMove = 2; }},
        {"en-passant file 8", [](PackedPosition& p) { p.castlingAndEnPassant = 0x80; }},
        {"no black king", [](PackedPosition& p) { p.pieces[0] = 0x55; }},
        {"en passant with no pawn", [](PackedPosition& p) { p.castlingAndEnPassant = 0x30; }},
        {"a king missing from the occupancy", [](PackedPosition& p) { p.occupancy = 1ULL << 4; }},
    };
    for (const Case& c : cases) {
        PackedPosition damaged = good;
        c.damage(damaged);
        // A refused record must leave the board as it was, so its description is taken before the
        // attempt and compared after it.
        const std::string before = test::describe(board);
        EXPECT_NE(unpackPosition(damaged, board), std::nullopt) << c.what;
        EXPECT_EQ(test::describe(board), before) << c.what;
    }
}

}  // namespace
}  // namespace tarn
