#pragma once

#include <string>

#include "board/move.h"

namespace tarn {

// Coordinate text of a move: from and to squares ("e2e4"), plus the promotion
// letter N, B, R or Q ("e7e8Q"); any other promotion code gives "K".
std::string moveToText(const Move& move);

// The name of a square, "a1" to "h8".
std::string squareName(int square);

}  // namespace tarn
