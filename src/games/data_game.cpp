/*
 * Plays a player against itself and turns positions of that game into packed training data.
 * playToolGame hands each position to a watcher before the move is made; the watcher drops those
 * keepsPosition refuses and packs the rest with score and counters. The game's result is known
 * only at the end, so it is written into the positions afterwards.
 */
#include "games/data_game.h"

#include <cstdlib>

#include "search/scores.h"

namespace tarn {

namespace {

std::optional<GameResult> resultOf(const std::string& pgnResult) {
    if (pgnResult == "1-0") return GameResult::WHITE_WON;
    if (pgnResult == "0-1") return GameResult::BLACK_WON;
    if (pgnResult == "1/2-1/2") return GameResult::DRAW;
    return std::nullopt;
}

}  // namespace

bool keepsPosition(const Board& board, const Move& move, int score) {
    const int side = board.sideToMove;
    if (board.isAttacked(board.kingSquare[side], side)) return false;
    if (move.isCapture || move.isPromotion) return false;
    return std::abs(score) < MATE_BOUND;
}

int halfmoveClockOf(const Board& board) {
    int plies = 0;
    for (int i = board.undoCount - 1; i >= 0; --i, ++plies) {
        const UndoEntry& entry = board.undoStack[static_cast<std::size_t>(i)];
        // A FEN start's padding entries read as pawn moves: the count stops there.
        if (!entry.nullMove && (entry.move.piece == PAWN || entry.move.isCapture)) break;
    }
    return plies;
}

DataGame playDataGame(const MatchPlayer& player, const GameStart& start,
                      const GameSettings& settings) {
    DataGame game;
    std::vector<PositionLabel> labels;
    const MoveWatcher keep = [&](const Board& board, const Move& move, int score) {
        if (!keepsPosition(board, move, score)) return;
        // The search scores from the mover's side, so Black's are negated: +30 for Black is stored
        // as -30. With three moves on the undo stack, 3 / 2 + 1 gives move 2, Black to move.
        const PositionLabel label{.whiteScore = board.sideToMove == WHITE ? score : -score,
                                  .halfmoveClock = halfmoveClockOf(board),
                                  .fullmoveNumber = board.undoCount / 2 + 1};
        game.positions.push_back(packPosition(board, label));
    };
    game.played = playToolGame(player, player, start, settings, keep);
    const auto result = resultOf(game.played.result);
    if (!result) {
        // Without a result the positions have no label to learn from; the played game still goes
        // back to the caller.
        game.positions.clear();
        return game;
    }
    for (PackedPosition& position : game.positions) {
        position.result = static_cast<std::uint8_t>(*result);
    }
    return game;
}

}  // namespace tarn
