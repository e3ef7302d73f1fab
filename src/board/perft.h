#pragma once

#include <cstdint>

namespace tarn {

class Board;

// The number of leaves of the legal move tree `depth` plies deep; the last ply is
// counted from the list's count.
std::uint64_t perft(Board& board, int depth);

}  // namespace tarn
