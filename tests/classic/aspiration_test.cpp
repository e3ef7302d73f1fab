#include <gtest/gtest.h>

#include "classic/aspiration.h"

namespace tarn::test {
namespace {

struct WindowStep {
    int score;
    int depth;
    bool inside;
    int alpha;  // the window of the next search
    int beta;
};

void expectWindows(std::initializer_list<WindowStep> steps) {
    AspirationWindow window;
    EXPECT_EQ(window.searchAlpha(), -10000);
    EXPECT_EQ(window.searchBeta(), 10000);
    for (const WindowStep& s : steps) {
        EXPECT_EQ(window.accept(s.score, s.depth), s.inside) << s.score;
        EXPECT_EQ(window.searchAlpha(), s.alpha) << s.score;
        EXPECT_EQ(window.searchBeta(), s.beta) << s.score;
    }
}

TEST(AspirationWindow, NarrowsWidensAndOpensFullyAfterTwoFailsEachWay) {
    expectWindows({
        {20, 1, true, -80, 120},
        {-100, 2, false, -10000, -99},
        {-50, 2, false, -51, 10000},
        {-60, 2, false, -10000, -59},
        {0, 2, false, -10000, 10000},   // two of each: the full window
        {-5, 2, true, -10000, 10000},   // a full-window score is exact: the depth is done
        {-30, 3, true, -10000, 10000},  // and the window stays open to the end of the think
    });
}

// The scores of a think that alternated for ever: a fail low at depth 2 came first,
// so the third fail low arrived before the second fail high.
TEST(AspirationWindow, OpensFullyWhenOneWayFailedMoreThanTwice) {
    expectWindows({
        {85, 1, true, -15, 185},
        {-15, 2, false, -10000, -14},
        {-90, 2, true, -190, 10},
        {-190, 3, false, -10000, -189},
        {-189, 3, false, -190, 10000},
        {-190, 3, false, -10000, -189},
        {-189, 3, false, -10000, 10000},
        {-190, 3, true, -10000, 10000},
    });
}

TEST(AspirationWindow, WidthsByDepthAndTheLastOneBeyond) {
    const int widths[][2] = {{1, 100}, {3, 66},  {4, 50},  {6, 33},
                             {7, 20},  {23, 20}, {24, 20}, {99, 20}};
    for (const auto& [depth, width] : widths) EXPECT_EQ(aspirationWidth(depth), width) << depth;
}

}  // namespace
}  // namespace tarn::test
