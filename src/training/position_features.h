#pragma once

#include <array>
#include <cstdint>

#include "nnue/network_shape.h"

namespace tarn {

// Pieces on a board at most, and so active inputs per perspective.
inline constexpr int MAX_ACTIVE = 32;

// What the network sees of one training position, from the side to move: the
// active inputs of both perspectives (the mover's first), the output bucket and
// the two targets.
struct PositionFeatures {
    std::array<std::array<std::uint16_t, MAX_ACTIVE>, 2> active{};
    int count = 0;
    int bucket = 0;
    // The search's score as an expected result, sigmoid(score / 400), and the
    // game's result (1 win, 0.5 draw, 0 loss), both for the side to move.
    float scoreResult = 0.5f;
    float gameResult = 0.5f;
};

}  // namespace tarn
