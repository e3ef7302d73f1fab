#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/random.h"
#include "classic/deepening.h"
#include "classic/history.h"
#include "classic/search.h"
#include "eval/evaluation_parameters.h"
#include "search/hash_table.h"
#include "support/test_support.h"

namespace tarn::test {

// A classic search of its own over the default weights, on a board of its own, a
// fixed clock, a fixed seed and zero history, printing its thinking lines into a string.
class ClassicFixture : public ::testing::Test {
  protected:
    explicit ClassicFixture(std::unique_ptr<Board> start = std::make_unique<Board>())
        : board(std::move(start)) {
        search_.clock = [] { return std::int64_t{1000}; };
    }

    Search& search() { return search_; }

    // A position to search, with the ordering's chance and history fixed.
    void position(std::string_view fen, std::uint32_t seed = 7) {
        setUp(*board, fen);
        resetHistory();
        seedRandom(seed);
    }

    // Plays space-separated coordinate moves on the board.
    void play(std::string_view moves) {
        std::istringstream words{std::string(moves)};
        for (std::string word; words >> word;)
            board->makeMove(findMove(board->generateMoves(), word));
    }

    // Iterative deepening to the depth, without a time limit.
    DeepeningResult deepenTo(int depth) {
        return deepen(search_, *board, NO_TIME_LIMIT, depth, &output);
    }

    std::unique_ptr<Board> board;
    std::ostringstream output;

  private:
    HashTable table_;
    Search search_{EvaluationParameters{}, table_};
};

}  // namespace tarn::test
