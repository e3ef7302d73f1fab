/*
 * Translates between the board and the library: positions become closed lists of men per colour,
 * and answers given for white or black become values for the side to move. Both builders go
 * through fromMailbox, which takes plain arrays so that a position after a capture needs no second
 * Board.
 */
#include "tablebases/probe_position.h"

#include <algorithm>
#include <iterator>

namespace tarn::tablebases {

namespace {

// Lists the men of a mailbox per colour, each king first, and closes the lists.
ProbePosition fromMailbox(const std::int8_t* pieces, const std::int8_t* colours, int sideToMove) {
    ProbePosition position;
    position.sideToMove = static_cast<unsigned>(sideToMove);
    for (int colour : {WHITE, BLACK}) {
        std::size_t count = 0;
        auto add = [&](int square) {
            position.squares[colour][count] = static_cast<unsigned>(square);
            position.pieces[colour][count] = libraryPiece(pieces[square]);
            ++count;
        };
        for (int square = 0; square < 64; ++square) {
            if (colours[square] == colour && pieces[square] == KING) add(square);
        }
        // Stops one entry short of the list's 17, keeping room for the closing one.
        for (int square = 0; square < 64 && count + 1 < ProbePosition::LIST_SIZE; ++square) {
            if (colours[square] == colour && pieces[square] != KING) add(square);
        }
        position.squares[colour][count] = LIBRARY_NO_SQUARE;
        position.pieces[colour][count] = LIBRARY_NO_PIECE;
    }
    return position;
}

}  // namespace

ProbePosition probePositionOf(const Board& board) {
    return fromMailbox(board.pieces, board.colours, board.sideToMove);
}

ProbePosition afterEnPassant(const Board& board, const Move& capture) {
    std::int8_t pieces[64];
    std::int8_t colours[64];
    std::copy(std::begin(board.pieces), std::end(board.pieces), pieces);
    std::copy(std::begin(board.colours), std::end(board.colours), colours);
    // The captured pawn stands beside the mover's, on the rank the capture leaves.
    const int capturedSquare = makeSquare(fileOf(capture.to), rankOf(capture.from));
    // White's e5 (36) takes d6 (43): file 3 and rank 4 give d5 (35). The emptied squares keep
    // their old piece numbers, which fromMailbox ignores because it matches the colour too.
    colours[capturedSquare] = EMPTY;
    colours[capture.from] = EMPTY;
    colours[capture.to] = board.sideToMove;
    pieces[capture.to] = PAWN;
    return fromMailbox(pieces, colours, 1 - board.sideToMove);
}

TablebaseValue forSideToMove(LibraryAnswer answer, unsigned sideToMove) {
    if (answer.verdict == Verdict::DRAW) return {};
    const bool whiteWins = answer.verdict == Verdict::WHITE_MATES;
    // When black mates and black is to move, both sides of the comparison are false, so the mover
    // wins.
    const bool moverWins = whiteWins == (sideToMove == WHITE);
    return {moverWins ? Wdl::WIN : Wdl::LOSS, static_cast<int>(answer.plies)};
}

}  // namespace tarn::tablebases
