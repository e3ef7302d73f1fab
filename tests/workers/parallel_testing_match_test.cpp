/*
 * Runs the testing match on a scripted transport and checks the units it sends and the file it
 * leaves. Games are answered out of order on purpose, while the records must appear by game number
 * with the win totals after them. A second test covers a count below one.
 */
#include "workers/parallel_testing_match.h"

#include <gtest/gtest.h>

#include "evolution/tool_fixture.h"
#include "workers/fake_transport.h"

namespace tarn::test {
namespace {

using ParallelTestTool = ToolTest;

// Game g: 1 engine 1 wins, 2 engine 2 wins, 0 a draw, by g modulo 3; game 4 unfinished.
GameOutcome outcomeOf(const WorkUnit& unit, int) {
    // Without this case game 4 would be an engine 1 win, as 4 % 3 = 1.
    if (unit.id == 4) return GameOutcome::UNFINISHED;
    const GameOutcome table[3] = {GameOutcome::DRAW, GameOutcome::ENGINE1_WON,
                                  GameOutcome::ENGINE2_WON};
    return table[unit.id % 3];
}

TEST_F(ParallelTestTool, RecordsAreWrittenInGameOrderWithTheSummary) {
    Population members = spreadPopulation();
    writeMembers(path(MEMBERS_FILE), members, 0, warnings);
    // Three workers hold games 1 to 3 at first, so answering the last one held makes game 3 finish
    // before game 1.
    FakeTransport transport(3);
    // The latest game held answers first.
    transport.onIdle = [](FakeTransport& fake) {
        // The check for an empty list comes first because size() - 1 would wrap round on zero.
        if (!fake.held.empty()) fake.finish(fake.held.size() - 1, outcomeOf);
    };
    {
        WorkerPool pool(transport, warnings, [&] { return transport.now; });
        std::ostringstream progressText;
        ProgressLine progress(progressText, false);
        ToolOptions settings = options();
        settings.nodesPerMove = 3000;
        ParallelTestingMatch(pool, settings, progress).testGames(5);
        EXPECT_NE(progressText.str().find("test: games 5/5"), std::string::npos);
    }
    ASSERT_EQ(transport.sent.size(), 5u);
    for (const FakeTransport::Held& held : transport.sent) {
        const WorkUnit& unit = held.unit;
        // Engine 1 plays with the average of the members written above, engine 2 with the default
        // weights.
        EXPECT_EQ(unit.weights1, averageOf(members));
        EXPECT_EQ(unit.weights2, EvaluationParameters{});
        EXPECT_TRUE(unit.clearHash);
        EXPECT_EQ(unit.nodesPerMove, 3000);
        ASSERT_EQ(unit.games.size(), 1u);
        // Ids start at 1 and colours alternate, so engine 1 has white in games 1, 3 and 5.
        const bool odd = unit.id % 2 == 1;
        EXPECT_EQ(unit.games[0].engine1White, odd);
        EXPECT_EQ(unit.games[0].whiteName, odd ? "Engine 1" : "Engine 2");
        EXPECT_EQ(unit.games[0].round, static_cast<int>(unit.id));
    }
    // Game 1 goes to engine 1, games 2 and 5 to engine 2. Game 3 is drawn, and the unfinished game
    // 4 counts as a draw too, which makes two.
    EXPECT_EQ(read(TESTING_FILE),
              "record 1/0\n\nrecord 2/0\n\nrecord 3/0\n\nrecord 4/0\n\nrecord 5/0\n\n"
              "Engine 1 wins: 1\nEngine 2 wins: 2\nDraws: 2\n");
    // Game 3, the latest of the first three, answered first.
    EXPECT_TRUE(console.str().starts_with("\ngame 3 started \nDraw\n")) << console.str();
}

TEST_F(ParallelTestTool, NoGamesWriteOnlyTheSummary) {
    FakeTransport transport(2);
    {
        WorkerPool pool(transport, warnings, [&] { return transport.now; });
        std::ostringstream progressText;
        ProgressLine progress(progressText, false);
        // A negative count is treated as no games, not as an error.
        ParallelTestingMatch(pool, options(), progress).testGames(-3);
    }
    EXPECT_TRUE(transport.sent.empty());
    // The blank lines before the summary are written even when no record precedes them.
    EXPECT_EQ(read(TESTING_FILE), "\n\nEngine 1 wins: 0\nEngine 2 wins: 0\nDraws: 0\n");
}

}  // namespace
}  // namespace tarn::test
