#include "board/draw_rules.h"

namespace tarn {

int repetitionCount(const Board& board) {
    if (board.undoCount == 0) return 0;
    const std::uint64_t key = board.undoStack[static_cast<std::size_t>(board.undoCount - 1)].key;
    int count = 0;
    for (int i = 0; i < board.undoCount; ++i) {
        if (board.undoStack[static_cast<std::size_t>(i)].key == key) ++count;
    }
    return count;
}

bool isRepetition(const Board& board, std::uint64_t key) {
    for (int i = board.undoCount - 1; i >= 0; --i) {
        const UndoEntry& entry = board.undoStack[static_cast<std::size_t>(i)];
        if (entry.irreversible) return false;
        if (entry.key == key) return true;
    }
    return false;
}

// Each undo entry holds the key of the position before its ply, so the
// earlier occurrences are the entries with the current key.
bool isThreefoldRepetition(const Board& board) {
    int occurrences = 1;
    for (int i = 0; i < board.undoCount; ++i)
        if (board.undoStack[static_cast<std::size_t>(i)].key == board.positionKey()) ++occurrences;
    return occurrences >= 3;
}

int pliesSinceCaptureOrPawnMove(const Board& board) {
    int plies = 0;
    for (int i = board.undoCount - 1; i >= 0; --i) {
        if (restartsFiftyMoveCount(board.undoStack[static_cast<std::size_t>(i)])) break;
        ++plies;
    }
    return plies;
}

}  // namespace tarn
