#pragma once

#include <string_view>

#include "board/notation.h"

namespace tarn {

// Is the word shaped like a coordinate move: two squares of the board and at
// most one letter after them?
bool looksLikeMove(std::string_view word);

}  // namespace tarn
