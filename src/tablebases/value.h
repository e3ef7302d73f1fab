#pragma once

#include <cstdint>

namespace tarn::tablebases {

// A tablebase's verdict for the side to move.
enum class Wdl : std::int8_t { LOSS = -1, DRAW = 0, WIN = 1 };

// A verdict with its distance: the plies to mate with best play on both sides, 0 for a
// draw and for a side mated already. The tables count to mate, not to a capture or a
// pawn move, and know nothing of the fifty-move rule.
struct TablebaseValue {
    Wdl wdl = Wdl::DRAW;
    int pliesToMate = 0;

    // The winner's "mate in n", or the loser's "mated in n".
    constexpr int movesToMate() const { return (pliesToMate + 1) / 2; }
    friend bool operator==(const TablebaseValue&, const TablebaseValue&) = default;
};

// The value of a move for its mover, from the value of the position it leads to.
constexpr TablebaseValue valueBefore(TablebaseValue after) {
    switch (after.wdl) {
        case Wdl::WIN:
            return {Wdl::LOSS, after.pliesToMate + 1};
        case Wdl::LOSS:
            return {Wdl::WIN, after.pliesToMate + 1};
        default:
            return {};
    }
}

// Greater is better for the side to move: a win, the sooner the better; a draw; a
// loss, the later the better.
constexpr int preference(TablebaseValue value) {
    constexpr int BEYOND_ANY_DISTANCE = 10000;
    switch (value.wdl) {
        case Wdl::WIN:
            return BEYOND_ANY_DISTANCE - value.pliesToMate;
        case Wdl::LOSS:
            return value.pliesToMate - BEYOND_ANY_DISTANCE;
        default:
            return 0;
    }
}

}  // namespace tarn::tablebases
