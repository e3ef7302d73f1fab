#include "modern/move_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/notation.h"
#include "modern/move_history.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int HISTORY_MOST = 3 * MoveHistory::HISTORY_LIMIT;

// The moves in the order the picker hands them out, each with the value it gave.
std::vector<std::pair<std::string, int>> handedOut(MovePicker& picker) {
    std::vector<std::pair<std::string, int>> order;
    Move move;
    int value = 0;
    while (picker.next(move, value)) order.emplace_back(moveToText(move), value);
    return order;
}

// The stages come out in order, whatever their gains and histories, and within a
// stage the higher value first; every move once.
TEST(MovePicker, StagesComeOutInOrder) {
    const auto board = boardFromFen(START);
    MovePicker picker([&] { return board->generateMoves(); });
    ASSERT_EQ(picker.size(), 20);
    const std::vector<std::pair<std::string, int>> stages = {
        {"g1f3", HASH_MOVE_VALUE},
        {"e2e4", GOOD_CAPTURE_VALUE + 8 * 950},
        {"d2d4", GOOD_CAPTURE_VALUE},
        {"b1c3", FIRST_KILLER_VALUE},
        {"c2c4", SECOND_KILLER_VALUE},
        {"g2g3", COUNTER_MOVE_VALUE},
        {"a2a3", HISTORY_MOST},
        {"h2h3", -HISTORY_MOST},
        {"b1a3", BAD_CAPTURE_VALUE + 8 * 950},
        {"g1h3", BAD_CAPTURE_VALUE},
    };
    // Listed from the last stage up, so that the order comes from the values alone.
    for (int i = 0; i < picker.size(); ++i) picker.setValue(i, -HISTORY_MOST + 1);
    for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage) {
        for (int i = 0; i < picker.size(); ++i)
            if (moveToText(picker.move(i)) == stage->first) picker.setValue(i, stage->second);
    }
    const auto order = handedOut(picker);
    ASSERT_EQ(order.size(), 20u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(order[i], stages[i]) << i;
    EXPECT_EQ(order[6], stages[6]);
    for (std::size_t i = 7; i < 17; ++i) EXPECT_EQ(order[i].second, -HISTORY_MOST + 1) << i;
    EXPECT_EQ(order[17], stages[7]);
    EXPECT_EQ(order[18], stages[8]);
    EXPECT_EQ(order[19], stages[9]);
    Move none;
    int value = 0;
    EXPECT_FALSE(picker.next(none, value));
}

}  // namespace
}  // namespace tarn::test
