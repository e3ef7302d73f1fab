#pragma once

#include <array>

#include "board/move.h"

namespace tarn {

// A node's legal moves with an order value each, handed out best first: the
// selection walks only as far as the node gets before a cut-off.
class MovePicker {
  public:
    explicit MovePicker(const MoveList& moves) : moves_(moves) {}

    int size() const { return moves_.count; }
    Move& move(int i) { return moves_[i]; }
    void setValue(int i, int value) { values_[static_cast<std::size_t>(i)] = value; }

    // The next move by value, or false when all have been handed out.
    bool next(Move& move, int& value) {
        if (taken_ >= moves_.count) return false;
        int best = taken_;
        for (int i = taken_ + 1; i < moves_.count; ++i)
            if (values_[static_cast<std::size_t>(i)] > values_[static_cast<std::size_t>(best)])
                best = i;
        std::swap(moves_[best], moves_[taken_]);
        std::swap(values_[static_cast<std::size_t>(best)],
                  values_[static_cast<std::size_t>(taken_)]);
        move = moves_[taken_];
        value = values_[static_cast<std::size_t>(taken_)];
        ++taken_;
        return true;
    }

  private:
    MoveList moves_;
    std::array<int, MAX_MOVES> values_;
    int taken_ = 0;
};

}  // namespace tarn
