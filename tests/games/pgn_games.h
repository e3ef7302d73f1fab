#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/match_game.h"
#include "games/pgn.h"
#include "games/san.h"

namespace tarn::test {

// The games of a PGN text, in order.
inline std::vector<PgnGame> readPgnGames(const std::string& text) {
    std::istringstream in(text);
    PgnReader reader(in);
    std::vector<PgnGame> games;
    for (PgnGame game; reader.next(game);) games.push_back(game);
    return games;
}

// How many of the game's moves are legal in turn from its start.
inline std::size_t legalPrefix(const PgnGame& game) {
    auto board = std::make_unique<Board>();
    EXPECT_EQ(setUpStart(*board, {game.tag("FEN"), {}}), std::nullopt);
    std::size_t count = 0;
    for (const std::string& text : game.moves) {
        const auto move = parseGameMove(*board, text);
        if (!move) break;
        board->makeMove(*move);
        ++count;
    }
    return count;
}

}  // namespace tarn::test
