/*
 * Turns games and EPD positions into quiet snapshots labelled with White's result, and puts
 * snapshots back on a board. collectPositions and collectEpdPosition set up a board, then
 * addResolved follows the engine's quiescence line from it and stores where that line ends, so a
 * stored position need not have occurred in the game. snapshotOf and loadPosition are the two
 * directions of the same copy, which leaves out castling rights and en passant. epdLineOf writes a
 * snapshot as text.
 */
#include "fitting/training_positions.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/engine.h"
#include "games/match_game.h"
#include "games/san.h"
#include "search/scores.h"

namespace tarn {

namespace {

// Caps the ply count in a snapshot, which keeps it within 16 bits and bounds the undo stack that
// loadPosition may ask for.
constexpr int MOST_PLIES = 1000;
// The tie-breaks of the quiescence search's ordering, drawn afresh for every
// game and position (the start reseeds with it), so that a file reads the same
// positions on every run.
constexpr std::uint32_t RESOLUTION_SEED = 1;

bool inCheck(const Board& board) {
    return board.isAttacked(board.kingSquare[board.sideToMove], board.sideToMove);
}

// The end of the quiescence search's main line from the board, or nothing
// when that is in check or scored as a mate.
bool addResolved(Board& board, Engine& engine, double result,
                 std::vector<TrainingPosition>& positions) {
    const QuiescenceLine line = engine.quiescenceLine(board);
    if (line.score <= -MATE_BOUND || line.score >= MATE_BOUND) return false;
    for (const Move& move : line.moves) board.makeMove(move);
    const bool quiet = !inCheck(board);
    if (quiet) positions.push_back(snapshotOf(board, result));
    // Undone whether or not the end was quiet: collectPositions plays the game's next move on this
    // same board.
    for (std::size_t i = 0; i < line.moves.size(); ++i) board.unmakeMove();
    return quiet;
}

// White's score from the final position when it is mate or stalemate.
double finalScore(Board& board) {
    if (!board.generateMoves().empty()) return -1.0;
    if (!inCheck(board)) return 0.5;
    return board.sideToMove == WHITE ? 0.0 : 1.0;
}

}  // namespace

// A negative value means no result, "*" included; callers test for below 0.
double whiteScoreOf(const std::string& result) {
    if (result == "1-0") return 1.0;
    if (result == "0-1") return 0.0;
    if (result == "1/2-1/2") return 0.5;
    return -1.0;
}

GameUse collectPositions(const PgnGame& game, Engine& engine, const PositionFilter& filter,
                         std::vector<TrainingPosition>& positions) {
    auto board = std::make_unique<Board>();
    // Has to be set before setUpStart, which reseeds from it.
    board->gameSeed = RESOLUTION_SEED;
    const std::string fen = game.tag("FEN");
    if (setUpStart(*board, {fen, {}})) return GameUse::BAD_START;
    std::vector<Move> moves;
    bool cutShort = false;
    for (const std::string& text : game.moves) {
        const auto move = parseGameMove(*board, text);
        if (!move) {
            // Later moves can't be read without this one, as each is parsed against the board
            // before it. The moves so far are kept.
            cutShort = true;
            break;
        }
        moves.push_back(*move);
        board->makeMove(*move);
    }
    std::string result = game.tag("Result");
    // The tag comes first, then the result that ends the moves, then the board itself. finalScore
    // needs the last position, so it must run before the moves are taken back.
    if (whiteScoreOf(result) < 0) result = game.result;
    double score = whiteScoreOf(result);
    if (score < 0) score = finalScore(*board);
    if (score < 0) return GameUse::NO_RESULT;
    // Back to the start, then forward, taking the positions on the way.
    for (std::size_t i = 0; i < moves.size(); ++i) board->unmakeMove();
    for (std::size_t ply = 0; ply < moves.size(); ++ply) {
        // With skipPlies 8 the first position looked at is the one before the ninth half-move,
        // counted from the game's own start. The position after the last move is not taken.
        if (static_cast<int>(ply) >= filter.skipPlies && !inCheck(*board)) {
            addResolved(*board, engine, score, positions);
        }
        board->makeMove(moves[ply]);
    }
    return cutShort ? GameUse::CUT_SHORT : GameUse::USED;
}

EpdUse collectEpdPosition(const EpdPosition& epd, Board& board, Engine& engine,
                          std::vector<TrainingPosition>& positions) {
    // Tested before the board is set up, so a line with neither a result nor a possible position
    // counts as one without a result.
    if (epd.whiteScore < 0) return EpdUse::NO_RESULT;
    board.gameSeed = RESOLUTION_SEED;
    if (setUpStart(board, {epd.fen, {}})) return EpdUse::BAD_POSITION;
    if (inCheck(board)) return EpdUse::NOT_QUIET;
    return addResolved(board, engine, epd.whiteScore, positions) ? EpdUse::USED : EpdUse::NOT_QUIET;
}

TrainingPosition snapshotOf(const Board& board, double result) {
    TrainingPosition position;
    std::memcpy(position.pieces, board.pieces, sizeof position.pieces);
    std::memcpy(position.colours, board.colours, sizeof position.colours);
    position.kingSquare[WHITE] = board.kingSquare[WHITE];
    position.kingSquare[BLACK] = board.kingSquare[BLACK];
    position.sideToMove = board.sideToMove;
    // The cap is applied before narrowing, so a very long game can't wrap to a negative count.
    position.plies = static_cast<std::int16_t>(std::min(board.undoCount, MOST_PLIES));
    position.result = static_cast<float>(result);
    return position;
}

void loadPosition(const TrainingPosition& position, Board& board) {
    std::memcpy(board.pieces, position.pieces, sizeof position.pieces);
    std::memcpy(board.colours, position.colours, sizeof position.colours);
    board.kingSquare[WHITE] = position.kingSquare[WHITE];
    board.kingSquare[BLACK] = position.kingSquare[BLACK];
    board.sideToMove = position.sideToMove;
    // The stack only grows, so a board reused for many positions soon stops allocating. The slots
    // below undoCount don't hold this position's moves, so nothing may be unmade past the load.
    if (board.undoStack.size() < static_cast<std::size_t>(position.plies)) {
        board.undoStack.resize(static_cast<std::size_t>(position.plies));
    }
    board.undoCount = position.plies;
    board.enPassantFile = NO_EN_PASSANT;
    board.castlingRights[WHITE] = 0;
    board.castlingRights[BLACK] = 0;
    board.setSquareSets();
}

}  // namespace tarn

namespace tarn {

std::string epdLineOf(const TrainingPosition& position) {
    // Indexed by piece code, so the order of the letters must match the codes.
    static constexpr char LETTERS[] = "pnbrqk";
    std::string line;
    // FEN starts at the eighth rank, squares 56 to 63 here. Runs of empty squares are written when
    // a piece or the rank's end stops them: three empty, a white pawn, four empty give "3P4".
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int square = rank * 8 + file;
            if (position.colours[square] == EMPTY) {
                ++empty;
                continue;
            }
            if (empty > 0) line += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = LETTERS[position.pieces[square]];
            line +=
                position.colours[square] == WHITE ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (empty > 0) line += static_cast<char>('0' + empty);
        if (rank > 0) line += '/';
    }
    line += position.sideToMove == WHITE ? " w - - " : " b - - ";
    // Two plies make a move, counted from 1: 41 plies give move 21.
    line += "fmvn " + std::to_string(position.plies / 2 + 1) + "; c9 \"";
    line += position.result > 0.75f ? "1-0" : position.result < 0.25f ? "0-1" : "1/2-1/2";
    return line + "\";";
}

}  // namespace tarn
