#include "uci/position_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/draw_rules.h"
#include "board/fen.h"
#include "text/numbers.h"
#include "text/words.h"
#include "uci/uci_move.h"

namespace tarn {

namespace {

// Enough stand-ins for any evaluation that asks how far the game is; a FEN may
// claim a move number of nine digits.
constexpr int MAX_EARLIER_PLIES = 1024;

// The position before the move list, on the board.
std::optional<std::string> setStart(Board& board, const std::vector<std::string>& words,
                                    std::size_t movesAt) {
    if (words.size() < 2) return "position needs startpos or fen";
    if (words[1] == "startpos") {
        if (movesAt != 2) return "position startpos: unexpected " + words[2];
        if (const auto error = setFromFen(board, START_FEN)) return error;
        return std::nullopt;
    }
    if (words[1] != "fen") return "position: unknown word " + words[1];
    const std::string fen = joinWords(words, 2, movesAt);
    if (const auto error = setFromFen(board, fen)) return "bad FEN (" + *error + "): " + fen;
    const int quietPlies = halfmoveClockOfFen(fen);
    addEarlierPlies(board, std::max(pliesBeforeFen(fen), quietPlies), quietPlies);
    return std::nullopt;
}

}  // namespace

PositionOutcome setPosition(Board& board, std::string_view line) {
    const std::vector<std::string> words = ownedWords(line);
    const std::size_t movesAt =
        static_cast<std::size_t>(std::find(words.begin(), words.end(), "moves") - words.begin());
    // Built on a copy, so that a rejected start leaves the last good position.
    Board scratch = board;
    if (const auto error = setStart(scratch, words, movesAt)) return {false, error};
    PositionOutcome outcome{true, std::nullopt};
    for (std::size_t i = movesAt + 1; i < words.size(); ++i) {
        const Move move = parseUciMove(scratch, words[i]);
        if (move.isEmpty()) {
            outcome.problem = "illegal move " + words[i] + " (move " + std::to_string(i - movesAt) +
                              " of the list) in position: the moves before it stand";
            break;
        }
        scratch.makeMove(move);
    }
    board = scratch;
    return outcome;
}

int pliesBeforeFen(std::string_view fen) {
    const std::vector<std::string> fields = ownedWords(fen);
    const bool blackToMove = fields.size() > 1 && fields[1] == "b";
    std::int64_t moveNumber = 1;
    if (fields.size() > 5)
        moveNumber = std::max<std::int64_t>(readNumber<std::int64_t>(fields[5]).value_or(1), 1);
    const std::int64_t plies = 2 * (moveNumber - 1) + (blackToMove ? 1 : 0);
    return static_cast<int>(std::min<std::int64_t>(plies, MAX_EARLIER_PLIES));
}

int halfmoveClockOfFen(std::string_view fen) {
    const std::vector<std::string> fields = ownedWords(fen);
    if (fields.size() < 5) return 0;
    const std::int64_t clock = readNumber<std::int64_t>(fields[4]).value_or(0);
    return static_cast<int>(std::clamp<std::int64_t>(clock, 0, FIFTY_MOVE_PLIES));
}

void addEarlierPlies(Board& board, int plies, int quietPlies) {
    const auto count = static_cast<std::size_t>(board.undoCount + plies);
    if (board.undoStack.size() < count) board.undoStack.resize(count);
    for (int i = 0; i < plies; ++i) {
        UndoEntry& entry = board.undoStack[static_cast<std::size_t>(board.undoCount)];
        entry = UndoEntry{};
        // Keys of no real position, each its own, so that no repetition is counted among them.
        entry.key = static_cast<std::uint64_t>(i);
        entry.irreversible = 1;
        // A king's step stands for a ply that neither captured nor moved a pawn.
        if (i >= plies - quietPlies) entry.move.piece = KING;
        ++board.undoCount;
    }
}

}  // namespace tarn
