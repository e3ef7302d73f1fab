#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/legal_line.h"
#include "board/notation.h"
#include "board/random.h"
#include "classic/history.h"
#include "classic/search.h"
#include "engine/engine.h"
#include "engine/think.h"
#include "support/test_support.h"

namespace tarn::test {

// An engine on a fixed clock, a fixed seed and zero history, printing into a string.
class SearchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        newGame(*engine, true);
        engine->search->clock = [this] { return now; };
        engine->output = &output;
        engine->post = true;
    }

    // A position to think on, with the ordering's chance and history fixed.
    void position(std::string_view fen, std::uint32_t seed = 7) {
        setUp(*engine->board, fen);
        resetHistory();
        seedRandom(seed);
    }

    // Plays space-separated coordinate moves on the engine's board.
    void play(std::string_view moves) {
        std::istringstream words{std::string(moves)};
        for (std::string word; words >> word;) {
            engine->board->makeMove(findMove(engine->board->generateMoves(), word));
        }
    }

    // What the engine has printed so far, line by line.
    std::vector<std::string> lines() const { return linesOf(output.str()); }

    // The first number of every thinking line.
    std::vector<int> lineDepths() const {
        std::vector<int> depths;
        for (const std::string& line : lines()) depths.push_back(std::stoi(line));
        return depths;
    }

    // Is the move one of the legal moves of the engine's board?
    bool isLegal(const Move& move) const { return isLegalMove(*engine->board, move); }

    std::unique_ptr<Engine> engine = createEngine();
    std::ostringstream output;
    std::int64_t now = 1000;
};

}  // namespace tarn::test
