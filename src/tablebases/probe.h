#pragma once

#include <optional>

#include "board/board.h"
#include "tablebases/value.h"

namespace tarn::tablebases {

// Could the open tables hold the position: no more pieces than the largest set, no
// castling rights? Quick, without the lock: the search asks it at every node.
bool fitsTables(const Board& board);

// The value of the position for the side to move, en passant weighed; the distance is
// left 0 unless withDistance. Nothing when the tables do not know it, or have closed.
std::optional<TablebaseValue> valueOf(const Board& board, bool withDistance);

}  // namespace tarn::tablebases
