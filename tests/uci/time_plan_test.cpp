#include "uci/time_plan.h"

#include <gtest/gtest.h>

#include "board/types.h"
#include "uci/go_command.h"

namespace tarn {
namespace {

TEST(GoCommand, ReadsEveryLimitByColour) {
    const GoCommand go = parseGo(
        "go wtime 9000 btime 8000 winc 100 binc 200 movestogo 12 movetime 500 depth 7 nodes 42 "
        "infinite");
    EXPECT_EQ(go.time[WHITE], 9000);
    EXPECT_EQ(go.time[BLACK], 8000);
    EXPECT_EQ(go.increment[WHITE], 100);
    EXPECT_EQ(go.increment[BLACK], 200);
    EXPECT_EQ(go.movesToGo, 12);
    EXPECT_EQ(go.moveTime, 500);
    EXPECT_EQ(go.depth, 7);
    EXPECT_EQ(go.nodes, 42);
    EXPECT_TRUE(go.infinite);
    EXPECT_TRUE(go.problems.empty());
    // A missing number at the end of the line.
    EXPECT_EQ(parseGo("go ponder wtime").problems,
              std::vector<std::string>{"go: wtime needs a number"});
    EXPECT_EQ(parseGo("go mate 3").mate, 3);
    // Numbers beyond the field's type are clamped, and said so.
    const GoCommand huge = parseGo("go depth 99999999999999999999 nodes -99999999999999999999");
    EXPECT_EQ(huge.depth, INT64_MAX);
    EXPECT_EQ(huge.nodes, INT64_MIN);
    EXPECT_EQ(huge.problems.size(), 2u);
}

struct PlanCase {
    const char* go;
    int side;
    std::int64_t soft;
    std::int64_t hard;
};

// Milliseconds from the start of the go, with the default overhead of 50 ms.
TEST(TimePlan, SharesTheClockWithTheIncrement) {
    const PlanCase cases[] = {
        // 20 moves' share of what is left after the overhead, plus the increment:
        // no new iteration after half the share, none runs past three shares.
        {"go wtime 10000 btime 10000", WHITE, 248, 1491},
        {"go wtime 10000 btime 10000 winc 100 binc 100", WHITE, 298, 1791},
        {"go wtime 10000 btime 20000", BLACK, 498, 2991},
        // Few moves to the next control: a bigger share, never more than a third of the clock.
        {"go wtime 10000 btime 10000 movestogo 5", WHITE, 995, 3316},
        // The last move before the control: at most half of the clock less the overhead.
        {"go wtime 1000 btime 1000 movestogo 1", WHITE, 475, 475},
        // Hardly any time: the first iteration still runs, nothing more.
        {"go wtime 40 btime 40 winc 1000", WHITE, 0, 0},
        {"go wtime -500 btime -500", WHITE, 0, 0},
        // A fixed time per move, less the overhead, spent whole: no soft limit.
        {"go movetime 1000", WHITE, NO_TIME_LIMIT, 950},
        {"go movetime 20", WHITE, NO_TIME_LIMIT, 0},
        {"go wtime 100000 btime 100000 movetime 300", BLACK, 250, 250},
        // Clocks beyond any game are read as the longest search.
        {"go wtime 9223372036854775807 btime 1 winc 9223372036854775807", WHITE, 715827865,
         715827865},
        {"go movetime 9223372036854775807", WHITE, NO_TIME_LIMIT, 2147483597},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.go);
        const SearchPlan plan = planSearch(parseGo(c.go), c.side, 50);
        EXPECT_EQ(plan.softLimit, c.soft);
        EXPECT_EQ(plan.hardLimit, c.hard);
        EXPECT_FALSE(plan.infinite);
    }
}

// Whatever the clock says, the hard limit stays inside it less the overhead.
TEST(TimePlan, NeverBeyondTheClockLessTheOverhead) {
    for (const std::int64_t clock : {0, 1, 49, 50, 51, 200, 3000, 60000, 10000000}) {
        for (const std::int64_t increment : {std::int64_t{0}, std::int64_t{100}, INT64_MAX}) {
            for (const std::int64_t movesToGo : {1, 2, 40}) {
                GoCommand go;
                go.time[WHITE] = clock;
                go.increment[WHITE] = increment;
                go.movesToGo = movesToGo;
                const SearchPlan plan = planSearch(go, WHITE, 50);
                EXPECT_LE(plan.hardLimit, std::max<std::int64_t>(clock - 50, 0));
                EXPECT_LE(plan.softLimit, plan.hardLimit);
                EXPECT_GE(plan.softLimit, 0);
            }
        }
    }
}

TEST(TimePlan, DepthNodesAndInfinite) {
    EXPECT_EQ(planSearch(parseGo("go depth 9"), WHITE, 50).depthLimit, 9);
    EXPECT_EQ(planSearch(parseGo("go depth 0"), WHITE, 50).depthLimit, 1);
    EXPECT_EQ(planSearch(parseGo("go depth 1000"), WHITE, 50).depthLimit, MAX_UCI_DEPTH);
    EXPECT_EQ(planSearch(parseGo("go nodes 5000"), WHITE, 50).nodeLimit, 5000);
    EXPECT_FALSE(planSearch(parseGo("go depth 3"), WHITE, 50).infinite);
    // Without a limit, or with "infinite" beside limits, only "stop" ends the search.
    for (const char* line : {"go", "go infinite", "go infinite depth 3 movetime 10"}) {
        SCOPED_TRACE(line);
        const SearchPlan plan = planSearch(parseGo(line), WHITE, 50);
        EXPECT_TRUE(plan.infinite);
        EXPECT_EQ(plan.hardLimit, NO_TIME_LIMIT);
        EXPECT_EQ(plan.depthLimit, MAX_UCI_DEPTH);
    }
}

// A clock for the other side only says nothing of this side's time: answer at once.
TEST(TimePlan, MissingOwnClockAnswersAtOnce) {
    for (const char* line :
         {"go btime 100", "go btime 100 binc 10", "go winc 100", "go movestogo 5"}) {
        SCOPED_TRACE(line);
        const SearchPlan plan = planSearch(parseGo(line), WHITE, 50);
        EXPECT_TRUE(plan.ownClockMissing);
        EXPECT_FALSE(plan.infinite);
        EXPECT_EQ(plan.hardLimit, 0);
    }
    for (const char* line : {"go btime 100 depth 3", "go wtime 100", "go btime 100 infinite"})
        EXPECT_FALSE(planSearch(parseGo(line), WHITE, 50).ownClockMissing) << line;
}

// "go mate N" alone is a limit: it ends once the mate is found, and waits for no "stop".
TEST(TimePlan, MateSearch) {
    const SearchPlan plan = planSearch(parseGo("go mate 4"), WHITE, 50);
    EXPECT_EQ(plan.mateMoves, 4);
    EXPECT_FALSE(plan.infinite);
    EXPECT_EQ(plan.hardLimit, NO_TIME_LIMIT);
    EXPECT_EQ(planSearch(parseGo("go mate 0"), WHITE, 50).mateMoves, 1);
    EXPECT_EQ(planSearch(parseGo("go mate 3 movetime 500"), WHITE, 50).hardLimit, 450);
}

// A think that starts after the "go" has that much less time; a time that never
// runs out stays so, in the modern search's own words.
TEST(TimePlan, LimitsOfAThinkThatStartsLate) {
    SearchPlan plan;
    plan.softLimit = 300;
    plan.depthLimit = 7;
    plan.nodeLimit = 5000;
    const MoveLimits late = plan.limitsAfter(20);
    EXPECT_EQ(late.softMs, 280);
    EXPECT_EQ(late.hardMs, NO_TIME_LIMIT);
    EXPECT_EQ(late.depth, 7);
    EXPECT_EQ(late.nodes, 5000);
    plan.hardLimit = 10;
    EXPECT_EQ(plan.limitsAfter(20).hardMs, -10);
    const MoveLimits unlimited = SearchPlan{}.limitsAfter(20);
    EXPECT_EQ(unlimited.softMs, NO_TIME_LIMIT);
    EXPECT_EQ(unlimited.hardMs, NO_TIME_LIMIT);
    EXPECT_EQ(unlimited.nodes, NO_NODE_LIMIT);
    EXPECT_EQ(unlimited.depth, MAX_UCI_DEPTH);
}

}  // namespace
}  // namespace tarn
