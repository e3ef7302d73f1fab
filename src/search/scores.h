#pragma once

namespace tarn {

// The largest score magnitude; a side mated at the root scores -MATE_SCORE.
inline constexpr int MATE_SCORE = 10000;
// Any score beyond this magnitude is a mate score.
inline constexpr int MATE_BOUND = 9000;

// Moves to mate from a mate score (negative when the side to move is mated), 0 otherwise.
int mateDistance(int score);

}  // namespace tarn
