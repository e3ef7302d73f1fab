#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>

#include "board/notation.h"
#include "board/random.h"
#include "classic/deepening.h"
#include "classic/history.h"
#include "classic/search.h"
#include "eval/evaluation_parameters.h"
#include "search/hash_table.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// Are the moves after the four numbers of a thinking line legal in turn?
bool playsThrough(Board board, const std::string& thinkingLine) {
    std::istringstream words(thinkingLine);
    std::string word;
    for (int i = 0; i < 4; ++i) words >> word;
    while (words >> word) {
        const MoveList legal = board.generateMoves();
        const Move* played = nullptr;
        for (const Move& m : legal)
            if (moveToText(m) == word) played = &m;
        if (played == nullptr) return false;
        board.makeMove(*played);
    }
    return true;
}

// A hash hit at the mate appends the empty move of the mated position's entry
// to the line; the thinking line shows the mate and stops there.
TEST(ThinkingLine, ShowsTheVariationOnlyUpToItsFirstMoveThatCannotBePlayed) {
    Board board(1);
    setUp(board, "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1");
    resetHistory();
    seedRandom(1);
    std::ostringstream output;
    HashTable table;
    Search search(EvaluationParameters{}, table);
    search.clock = [] { return std::int64_t{0}; };

    const Move best = deepen(search, board, INT_MAX, 8, &output).move;

    EXPECT_EQ(moveToText(best), "f8c5");
    EXPECT_EQ(search.pvSize, 6) << "the search's own line keeps the stale tail";
    std::istringstream lines(output.str());
    std::string last;
    for (std::string line; std::getline(lines, line); last = line)
        EXPECT_TRUE(playsThrough(board, line)) << line;
    EXPECT_EQ(last, "3 9995 0 3850 f8c5 d4c5 f6b6 c5d5 b6d6");
}

}  // namespace
}  // namespace tarn::test
