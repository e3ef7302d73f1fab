/*
 * Checks the fitting of evaluation weights to game results. The training positions come from
 * self-play games written as PGN and read back, so the tests that use them cover that chain too.
 * From there the checks build on each other: a stored position must evaluate like its board, the
 * error must match a plain recomputation, a short fit must lower it, and a long one must recover
 * weights planted in the labels.
 */
#include "tuning/fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "eval/evaluation.h"
#include "search/search.h"
#include "support/test_support.h"
#include "tuning/game_record.h"

namespace tarn::test {
namespace {

// The quiet positions of a few quick self-play games, read back from their PGN.
std::vector<TrainingPosition> gamePositions(int games) {
    std::string pgn;
    GameSettings settings;
    settings.depth = 1;
    for (int g = 0; g < games; ++g) {
        // Seeds 100, 101 and so on give each game its own start; the 8 is also the least ply count
        // that the first test accepts.
        const GameStart start = randomStart(100 + static_cast<std::uint32_t>(g), 8);
        pgn +=
            gameRecordText({{"Event", "fixture"}}, start, playMatchGame({}, {}, start, settings));
    }
    std::istringstream in(pgn);
    PgnReader reader(in);
    const auto search = std::make_unique<Search>(EvaluationParameters{});
    std::vector<TrainingPosition> positions;
    for (PgnGame game; reader.next(game);) {
        EXPECT_EQ(collectPositions(game, *search, {}, positions), GameUse::USED);
    }
    return positions;
}

const std::vector<TrainingPosition>& fixturePositions() {
    // Built on the first call only and kept until the program ends, so the tests share one set and
    // can hold the reference.
    static const std::vector<TrainingPosition> positions = gamePositions(12);
    return positions;
}

int whiteEvaluation(const Evaluation& evaluation, const TrainingPosition& position, Board& board) {
    loadPosition(position, board);
    const int score = evaluation.evaluate(board);
    // The evaluation is from the side to move but results are from White's side, so Black's scores
    // change sign: +50 with Black to move becomes -50. The board is scratch space and is
    // overwritten.
    return position.sideToMove == WHITE ? score : -score;
}

bool withinRanges(const EvaluationParameters& weights) {
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        const ParameterRange range = parameterRange(p);
        if (weights.getParameter(p) < range.lowest || weights.getParameter(p) > range.highest)
            return false;
    }
    return true;
}

TEST(Fitting, CollectedPositionsAreQuietAndCarryTheirGamesPlies) {
    const std::vector<TrainingPosition>& positions = fixturePositions();
    ASSERT_GT(positions.size(), 300u);
    auto board = std::make_unique<Board>();
    for (const TrainingPosition& position : positions) {
        loadPosition(position, *board);
        EXPECT_FALSE(board->isAttacked(board->kingSquare[board->sideToMove], board->sideToMove));
        EXPECT_GE(position.plies, 8);
        EXPECT_TRUE(position.result == 0.0f || position.result == 0.5f || position.result == 1.0f);
    }
}

TEST(Fitting, ALoadedPositionEvaluatesAsTheBoardItCameFrom) {
    const struct {
        const char* fen;
        int plies;
    } cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 30},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 4},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 60},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", 19},
    };
    const Evaluation evaluation{EvaluationParameters{}};
    auto loaded = std::make_unique<Board>();
    for (const auto& c : cases) {
        auto board = boardFromFen(c.fen);
        // A FEN brings no move history, so the ply count that the snapshot takes over is set by
        // hand.
        board->undoCount = c.plies;
        const TrainingPosition position = snapshotOf(*board, 0.5);
        loadPosition(position, *loaded);
        EXPECT_EQ(evaluation.evaluate(*loaded), evaluation.evaluate(*board)) << c.fen;
        EXPECT_EQ(position.plies, c.plies);
    }
}

TEST(Fitting, ErrorIsTheMeanSquaredDistanceOfResultAndPrediction) {
    const std::vector<TrainingPosition>& positions = fixturePositions();
    const Fitter fitter(positions, 3);
    const EvaluationParameters defaults;
    const Evaluation evaluation{defaults};
    auto board = std::make_unique<Board>();
    double sum = 0.0;
    for (const TrainingPosition& position : positions) {
        // The prediction rises with White's score: 0 gives 0.5, and 400 gives 1 / (1 + 10^-1.3),
        // about 0.95. Against a prediction of 0.5 a draw adds nothing to the sum and a win adds
        // 0.25.
        const double predicted =
            1.0 /
            (1.0 + std::pow(10.0, -1.3 * whiteEvaluation(evaluation, position, *board) / 400));
        sum += (position.result - predicted) * (position.result - predicted);
    }
    // Floating-point sums depend on the order of adding, so work split over threads may differ in
    // the last bits: hence a tolerance and no exact match.
    EXPECT_NEAR(fitter.meanSquaredError(defaults, 1.3), sum / static_cast<double>(positions.size()),
                1e-12);
    // One thread or several: the same sum.
    EXPECT_NEAR(Fitter(positions, 1).meanSquaredError(defaults, 1.3),
                fitter.meanSquaredError(defaults, 1.3), 1e-12);
}

TEST(Fitting, ErrorFallsPassByPassAndWeightsStayInTheirRanges) {
    const Fitter fitter(fixturePositions(), 3);
    FitOptions options;
    options.maxPasses = 3;
    int reported = 0;
    options.onPass = [&](const FitPass&) { ++reported; };
    const FitResult result = fitter.fit(EvaluationParameters{}, options);
    EXPECT_LT(result.errorAfter, result.errorBefore);
    EXPECT_EQ(reported, static_cast<int>(result.passes.size()));
    double previous = result.errorBefore;
    for (const FitPass& pass : result.passes) {
        // A pass may leave the error as it was but not raise it; a strict fall is asked only of
        // the whole fit.
        EXPECT_LE(pass.error, previous);
        previous = pass.error;
    }
    EXPECT_TRUE(withinRanges(result.weights));
    EXPECT_NE(result.weights, EvaluationParameters{});
}

// Slow: the fit runs to its end over a few thousand positions.
TEST(FittingSlow, FitFindsAPlantedVectorFromPositionsLabelledByItsEvaluation) {
    EvaluationParameters planted;
    planted.doubledPawn = -30;
    planted.passedPawnRank = 25;
    planted.rookOpenFile = 45;
    planted.knightProximity = 6;
    planted.bishopEndgame = 30;
    planted.threatenedPiece = -20;
    planted.isolatedPawnFileD = -5;
    planted.shieldPawnMissing = -40;
    constexpr double PLANTED_K = 1.2;
    std::vector<TrainingPosition> labelled = gamePositions(40);
    const Evaluation evaluation{planted};
    auto board = std::make_unique<Board>();
    for (TrainingPosition& position : labelled) {
        // Labels are the planted evaluation's own predictions, so the planted weights and K would
        // leave almost no error, only the rounding to float. That is why the fit can be asked to
        // cut the error twentyfold.
        position.result = static_cast<float>(
            predictedScore(PLANTED_K, whiteEvaluation(evaluation, position, *board)));
    }
    const Fitter fitter(labelled, 3);
    FitOptions options;
    options.maxPasses = 100;
    const FitResult result = fitter.fit(EvaluationParameters{}, options);
    EXPECT_NEAR(result.k, PLANTED_K, 0.05);
    EXPECT_LT(result.errorAfter, result.errorBefore / 20);
    // Adds up the deviations of all weights: they may be 8 apart in total, and each weight picked
    // below at most 2.
    int distance = 0;
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        distance += std::abs(result.weights.getParameter(p) - planted.getParameter(p));
    }
    EXPECT_LE(distance, 8);
    for (const std::uint32_t p : {0u, 2u, 5u, 10u, 13u, 15u}) {
        EXPECT_NEAR(result.weights.getParameter(p), planted.getParameter(p), 2) << parameterName(p);
    }
}

}  // namespace
}  // namespace tarn::test
