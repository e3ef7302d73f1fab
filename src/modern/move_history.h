#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "board/move.h"

namespace tarn {

// What earlier nodes of one search object taught it about quiet moves: a history
// by colour and squares, and continuation histories by the moves one and two plies
// before. Every entry moves toward its bonus and stays within HISTORY_LIMIT.
class MoveHistory {
  public:
    static constexpr int HISTORY_LIMIT = 16384;

    // A piece of a colour on a square: the key of one move in the continuation tables.
    static int pieceSquare(const Move& move) {
        return (move.colour * 6 + move.piece) * 64 + move.to;
    }

    int quietScore(const Move& move) const { return butterfly_[move.colour][move.from][move.to]; }
    int continuationScore(int before, const Move& move) const {
        return before < 0 ? 0 : continuation_[before][pieceSquare(move)];
    }

    void updateQuiet(const Move& move, int bonus) {
        nudge(butterfly_[move.colour][move.from][move.to], bonus);
    }
    void updateContinuation(int before, const Move& move, int bonus) {
        if (before >= 0) nudge(continuation_[before][pieceSquare(move)], bonus);
    }

    void clear() {
        for (auto& colour : butterfly_)
            for (auto& from : colour) from.fill(0);
        for (auto& row : continuation_) row.fill(0);
    }

  private:
    // Toward the bonus: large entries move less, so none runs away.
    static void nudge(std::int16_t& entry, int bonus) {
        const int value = entry + bonus - entry * std::abs(bonus) / HISTORY_LIMIT;
        entry = static_cast<std::int16_t>(value);
    }

    std::array<std::array<std::array<std::int16_t, 64>, 64>, 2> butterfly_{};
    std::array<std::array<std::int16_t, 12 * 64>, 12 * 64> continuation_{};
};

}  // namespace tarn
