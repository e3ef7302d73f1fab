#include "support/test_support.h"

#include <gtest/gtest.h>

#include "board/fen.h"

namespace tarn::test {

void setUp(Board& board, std::string_view fen) {
    const auto error = setFromFen(board, fen);
    ASSERT_FALSE(error.has_value()) << fen << ": " << *error;
}

std::unique_ptr<Board> boardFromFen(std::string_view fen) {
    auto board = std::make_unique<Board>();
    setUp(*board, fen);
    return board;
}

}  // namespace tarn::test
