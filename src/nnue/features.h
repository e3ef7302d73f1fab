#pragma once

#include "board/types.h"

namespace tarn::nnue {

// The input of a piece of `colour` and code `piece` on `square`, seen from
// `perspective`: own pieces first, the board flipped for Black.
constexpr int featureIndex(int perspective, int colour, int piece, int square) {
    const int seen = perspective == WHITE ? square : square ^ 56;
    return (colour == perspective ? 0 : 384) + piece * 64 + seen;
}

}  // namespace tarn::nnue
