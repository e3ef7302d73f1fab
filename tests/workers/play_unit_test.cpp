#include "workers/play_unit.h"

#include <gtest/gtest.h>

#include "board/random.h"
#include "evolution/evolution.h"
#include "support/finishes_within.h"
#include "support/process_history.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using PlayUnitTest = TuningTest;

// A two-game match at depth 2 between two different members.
WorkUnit evolutionMatchUnit() {
    WorkUnit unit;
    unit.id = 41;
    const Population population = spreadPopulation();
    unit.weights1 = population[3];
    unit.weights2 = population[40];
    unit.depthLimit = 2;
    unit.seed = 777;
    for (int round = 1; round <= 2; ++round) {
        GameOrder game;
        game.engine1White = round == 1;
        game.seed = 777u + static_cast<std::uint32_t>(round);
        game.round = round;
        game.whiteName = round == 1 ? "Member 4" : "Member 41";
        game.blackName = round == 1 ? "Member 41" : "Member 4";
        unit.games.push_back(game);
    }
    return unit;
}

std::vector<Message> play(const WorkUnit& unit) {
    std::vector<Message> reports;
    playUnit(
        unit,
        [&](const Message& report) {
            reports.push_back(report);
            return true;
        },
        [] { return FIXED_TIME; });
    return reports;
}

TEST_F(PlayUnitTest, GamesDependOnlyOnTheUnit) {
    const std::vector<Message> first = play(evolutionMatchUnit());
    ASSERT_EQ(first.size(), 4u);
    // Whatever ran before: other history, another generator state.
    teachProcessHistory();
    seedRandom(31337);
    EXPECT_EQ(play(evolutionMatchUnit()), first);
    // Started, finished, started, finished; each record opens with its own tags.
    for (int game = 0; game < 2; ++game) {
        EXPECT_EQ(std::get<GameStarted>(first[2 * game]), (GameStarted{41, game, FIXED_TIME}));
        const auto& finished = std::get<GameFinished>(first[2 * game + 1]);
        EXPECT_EQ(finished.unit, 41u);
        EXPECT_EQ(finished.game, game);
        EXPECT_EQ(finished.record.started, FIXED_TIME);
        const std::string white = game == 0 ? "Member 4" : "Member 41";
        EXPECT_NE(finished.record.pgn.find("[Round \"" + std::to_string(game + 1) + "\"]"),
                  std::string::npos);
        EXPECT_NE(finished.record.pgn.find("[White \"" + white + "\"]"), std::string::npos);
        EXPECT_NE(finished.record.pgn.find("\n\n1. "), std::string::npos);
    }
    // Another seed plays other games.
    WorkUnit reseeded = evolutionMatchUnit();
    reseeded.games[0].seed = 1;
    EXPECT_NE(std::get<GameFinished>(play(reseeded)[1]).record.pgn,
              std::get<GameFinished>(first[1]).record.pgn);
}

TEST_F(PlayUnitTest, ANodeBudgetBoundsEveryMoveOfTheConsolesGames) {
    // Deeper than the budgets reach: were they not kept, both would play the depth's games.
    WorkUnit unit = evolutionMatchUnit();
    unit.depthLimit = 3;
    unit.nodesPerMove = 400;
    const std::vector<Message> first = play(unit);
    teachProcessHistory();
    seedRandom(99);
    EXPECT_EQ(play(unit), first);
    // The budget, not the depth, decides the moves.
    unit.nodesPerMove = 1200;
    EXPECT_NE(std::get<GameFinished>(play(unit)[1]).record.pgn,
              std::get<GameFinished>(first[1]).record.pgn);
}

TEST_F(PlayUnitTest, GamesStartFromTheGivenPositionAndMoves) {
    WorkUnit unit = evolutionMatchUnit();
    unit.games.resize(1);
    GameOrder& game = unit.games[0];
    // White mates at once, from the FEN or from the moves that lead there.
    const GameOutcome engine1Mates = GameOutcome::ENGINE1_WON;
    game.startFen = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
    auto record = std::get<GameFinished>(play(unit)[1]).record;
    EXPECT_EQ(record.outcome, engine1Mates);
    EXPECT_NE(record.pgn.find("\n\n1. h5f7 1-0"), std::string::npos) << record.pgn;

    game.startFen.clear();
    game.startMoves = {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6"};
    record = std::get<GameFinished>(play(unit)[1]).record;
    EXPECT_EQ(record.outcome, engine1Mates);
    EXPECT_NE(record.pgn.find("\n\n1. h5f7 1-0"), std::string::npos) << record.pgn;

    for (const auto& bad : {std::vector<std::string>{"e2e5"}, std::vector<std::string>{"xx"}}) {
        game.startMoves = bad;
        record = std::get<GameFinished>(play(unit)[1]).record;
        EXPECT_EQ(record.outcome, GameOutcome::UNFINISHED);
        EXPECT_EQ(record.pgn, "");
    }
    game.startMoves.clear();
    game.startFen = "not a fen";
    EXPECT_EQ(std::get<GameFinished>(play(unit)[1]).record.pgn, "");
}

TEST_F(PlayUnitTest, ToolRulesPlayTheToolsGameWithItsRecord) {
    WorkUnit unit = evolutionMatchUnit();
    unit.kind = GameKind::TOOL;
    unit.event = "Tarn match";
    // Black to move mates at once (Qh4#); engine 1 has black in the second game.
    const std::string fen = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2";
    for (GameOrder& game : unit.games) game.startFen = fen;
    const std::vector<Message> reports = play(unit);
    ASSERT_EQ(reports.size(), 4u);
    const GameRecord first = std::get<GameFinished>(reports[1]).record;
    const GameRecord second = std::get<GameFinished>(reports[3]).record;
    EXPECT_EQ(first.outcome, GameOutcome::ENGINE2_WON);
    EXPECT_EQ(second.outcome, GameOutcome::ENGINE1_WON);
    EXPECT_TRUE(first.pgn.starts_with("[Event \"Tarn match\"]")) << first.pgn;
    EXPECT_NE(first.pgn.find("[FEN \"" + fen + "\"]"), std::string::npos) << first.pgn;
    EXPECT_NE(first.pgn.find("\n\n2... Qh4# {checkmate} 0-1\n"), std::string::npos) << first.pgn;
    EXPECT_EQ(play(unit), reports);
}

// Units whose games once held a think for ever: scores that alternate around the
// narrow aspiration windows. Every think must end and every game with it.
TEST_F(PlayUnitTest, GamesWithUnstableScoresAroundTheWindowsEnd) {
    // evolution 1 --depth 3 --seed 7 on a population resuming at match 9: Member 10
    // against Member 17, whose second game stalled at depth 3 of a think.
    WorkUnit evolution;
    evolution.weights1 = weightsOf({-10, -90, 105, 24,  93,  55,  84,  85,  28,  71,  20,  5,
                                    -66, 91,  78,  -73, -30, -68, -29, -50, -66, -43, -65, -58,
                                    -54, -31, -57, -41, -40, -75, -52, -74, -34, -95, -39});
    evolution.weights2 = weightsOf({-33, -15, 47,  57,  43,  91,  9,   68,  100, 3,   98,  19,
                                    -33, 37,  0,   -71, -86, -90, -17, -34, -94, -77, -86, -97,
                                    -89, -86, -13, -43, -15, -94, -93, -13, -80, -84, -58});
    evolution.depthLimit = 3;
    evolution.seed = 321333876;
    for (int round = 1; round <= 2; ++round) {
        GameOrder game;
        game.engine1White = round == 1;
        game.seed = evolution.seed + static_cast<std::uint32_t>(round);
        game.round = round;
        evolution.games.push_back(game);
    }
    // match default weights/tuned-1.txt --depth 4: the sixth game, the tuned weights white.
    WorkUnit match;
    match.weights2 =
        weightsOf({-26, -4, 18, 27,  35,  43,  32, 19, 25, 0, 6,  8,   -3, 37,   1,   -28, -28, -32,
                   -48, 0,  -1, -13, -23, -27, 0,  0,  -4, 0, -8, -21, -3, -100, -42, -51, -50});
    match.timePerMove = 1000000;
    match.depthLimit = 4;
    match.kind = GameKind::TOOL;
    GameOrder game;
    game.engine1White = false;
    game.seed = 6;
    game.round = 6;
    game.startFen = "r1bq1rk1/ppp2ppp/n3pn2/3p4/1bPP4/4PN2/PP1BBPPP/RN1QK2R w KQ - 0 7";
    match.games.push_back(game);

    for (const auto& [name, named] :
         {std::pair{"evolution", evolution}, std::pair{"match", match}}) {
        // clang 14 cannot capture a structured binding in a lambda.
        const WorkUnit& unit = named;
        EXPECT_TRUE(finishesWithin(300, [&] {
            const std::vector<Message> reports = play(unit);
            const auto& last = std::get<GameFinished>(reports.back()).record;
            return reports.size() == 2 * unit.games.size() &&
                   last.outcome != GameOutcome::UNFINISHED;
        })) << name;
    }
}

TEST_F(PlayUnitTest, AReporterThatStopsListeningEndsTheUnit) {
    int reports = 0;
    playUnit(evolutionMatchUnit(), [&](const Message&) { return ++reports < 2; });
    EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace tarn::test
