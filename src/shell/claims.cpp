#include "shell/claims.h"

#include "board/board.h"

namespace tarn {

// Each undo entry holds the key of the position before its ply, so the
// earlier occurrences are the entries with the current key.
bool isThreefoldRepetition(const Board& board) {
    int occurrences = 1;
    for (int i = 0; i < board.undoCount; ++i)
        if (board.undoStack[static_cast<std::size_t>(i)].key == board.positionKey()) ++occurrences;
    return occurrences >= 3;
}

}  // namespace tarn
