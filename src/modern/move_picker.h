#pragma once

#include <array>
#include <utility>

#include "board/move.h"

namespace tarn {

// Order values by stage: the hash move, winning captures and queen promotions
// (plus their gain), the killers and the counter-move, then quiet moves by their
// histories (three of them, each within MoveHistory::HISTORY_LIMIT), then losing
// captures (plus their gain).
inline constexpr int HASH_MOVE_VALUE = 1 << 30;
inline constexpr int GOOD_CAPTURE_VALUE = 1 << 28;
inline constexpr int FIRST_KILLER_VALUE = 1 << 27;
inline constexpr int SECOND_KILLER_VALUE = FIRST_KILLER_VALUE - 1;
inline constexpr int COUNTER_MOVE_VALUE = FIRST_KILLER_VALUE - 2;
inline constexpr int BAD_CAPTURE_VALUE = -(1 << 28);

// A node's legal moves with an order value each, handed out best first: the
// selection walks only as far as the node gets before a cut-off. The list is built
// in place by the generator it is given, never copied.
struct MovePicker {
    template <typename Generate>
    explicit MovePicker(Generate generate) : moves(generate()) {}

    MoveList moves;
    // Written by setValue before they are read, like the list's moves.
    union {
        std::array<int, MAX_MOVES> values;
    };
    int taken = 0;

    int size() const { return moves.count; }
    Move& move(int i) { return moves[i]; }
    void setValue(int i, int value) { values[static_cast<std::size_t>(i)] = value; }

    // The next move by value, or false when all have been handed out.
    bool next(Move& move, int& value) {
        if (taken >= moves.count) return false;
        int best = taken;
        int bestValue = values[static_cast<std::size_t>(taken)];
        for (int i = taken + 1; i < moves.count; ++i) {
            if (values[static_cast<std::size_t>(i)] > bestValue) {
                best = i;
                bestValue = values[static_cast<std::size_t>(i)];
            }
        }
        std::swap(moves[best], moves[taken]);
        std::swap(values[static_cast<std::size_t>(best)], values[static_cast<std::size_t>(taken)]);
        move = moves[taken];
        value = bestValue;
        ++taken;
        return true;
    }
};

}  // namespace tarn
