/*
 * Tests the fitting of evaluation weights on positions taken from quick self-play games that the
 * tests generate themselves. The games are written as PGN, read back and collected into a training
 * set and a held-out set, which most tests share. On these sets the tests check the error, the
 * linear model, and whole fits with their ranges, stopping rule, penalty and resuming from a
 * checkpoint. The two slow tests replace the game results with scores predicted from planted
 * weights and check how near the fit comes to them.
 */
#include "fitting/fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "eval/evaluation.h"
#include "fitting/fit_checkpoint.h"
#include "fitting/linear_model.h"
#include "games/game_record.h"
#include "support/test_support.h"
#include "weights/fit_parameters.h"

namespace tarn::test {
namespace {

// The quiet positions of a few quick self-play games, read back from their PGN.
std::vector<TrainingPosition> gamePositions(int games, std::uint32_t firstSeed = 100) {
    // Game g uses seed firstSeed + g, so twelve games from 100 use seeds 100 to 111. Callers that
    // need separate sets must keep these runs of seeds apart.
    std::string pgn;
    GameSettings settings;
    settings.depth = 1;
    for (int g = 0; g < games; ++g) {
        const GameStart start = randomStart(firstSeed + static_cast<std::uint32_t>(g), 8);
        pgn += gameRecordText({.event = "fixture"}, start, playToolGame({}, {}, start, settings));
    }
    std::istringstream in(pgn);
    PgnReader reader(in);
    const auto engine = createEngine();
    std::vector<TrainingPosition> positions;
    for (PgnGame game; reader.next(game);) {
        // Positions are added to the same vector game after game. EXPECT is used because the
        // ASSERT macros return without a value and do not compile in a function that returns one.
        EXPECT_EQ(collectPositions(game, *engine, {}, positions), GameUse::USED);
    }
    return positions;
}

// Twelve games to learn from and four others held out.
const std::vector<TrainingPosition>& trainingPositions() {
    // The games are played on the first call only; later callers get a reference to the same
    // vector.
    static const std::vector<TrainingPosition> positions = gamePositions(12);
    return positions;
}
const std::vector<TrainingPosition>& heldOutPositions() {
    // Seeds 500 to 503 do not meet the 100 to 111 of the training games.
    static const std::vector<TrainingPosition> positions = gamePositions(4, 500);
    return positions;
}

// Scores one position with the evaluation itself, as the reference for the error, the linear model
// and the planted labels. The evaluation and its board are built anew for each call, so tests
// share neither.
int whiteScore(const EvaluationParameters& weights, const TrainingPosition& position) {
    const Evaluation evaluation{weights};
    auto board = std::make_unique<Board>();
    return whiteEvaluation(evaluation, position, *board);
}

// Both ends of a range are allowed. The loop runs to FIT_PARAMETER_COUNT and so covers the piece
// values too, even in fits that leave them alone.
bool withinRanges(const EvaluationParameters& weights) {
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        const ParameterRange range = fitParameterRange(index);
        if (fitParameter(weights, index) < range.lowest ||
            fitParameter(weights, index) > range.highest)
            return false;
    }
    return true;
}

// How far the weights lie from the defaults, in centipawns summed.
int distanceFromDefaults(const EvaluationParameters& weights) {
    const EvaluationParameters defaults;
    int distance = 0;
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        // Absolute differences are summed so that moves in opposite directions do not cancel: one
        // weight up by 7 and another down by 7 count as 14.
        distance += std::abs(fitParameter(weights, index) - fitParameter(defaults, index));
    }
    return distance;
}

// Gives a short fit that runs its full number of passes: a patience of 100 is more than any pass
// count used here, so early stopping takes effect only where a test lowers it.
FitOptions fewPasses(int passes) {
    FitOptions options;
    options.maxPasses = passes;
    options.stepsPerPass = 10;
    options.patience = 100;
    return options;
}

TEST(Fitting, CollectedPositionsAreQuietAndCarryTheirGamesPlies) {
    const std::vector<TrainingPosition>& positions = trainingPositions();
    // Without this the loop below would also pass on an empty set.
    ASSERT_GT(positions.size(), 300u);
    auto board = std::make_unique<Board>();
    for (const TrainingPosition& position : positions) {
        loadPosition(position, *board);
        // The king looked at is that of the side to move, so no collected position is in check.
        EXPECT_FALSE(board->isAttacked(board->kingSquare[board->sideToMove], board->sideToMove));
        // The bound is the same 8 that gamePositions hands to randomStart.
        EXPECT_GE(position.plies, 8);
        EXPECT_TRUE(position.result == 0.0f || position.result == 0.5f || position.result == 1.0f);
    }
}

TEST(Fitting, ALoadedPositionEvaluatesAsTheBoardItCameFrom) {
    // The rows differ in what a snapshot has to keep besides the pieces: castling rights, an en
    // passant square, and Black to move in the last one.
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
    // One board serves all rows, so loading must also clear what the previous position left on it.
    auto loaded = std::make_unique<Board>();
    for (const auto& c : cases) {
        auto board = boardFromFen(c.fen);
        // The ply count is taken from undoCount, so it has to be set before the snapshot.
        board->undoCount = c.plies;
        const TrainingPosition position = snapshotOf(*board, 0.5);
        loadPosition(position, *loaded);
        EXPECT_EQ(evaluation.evaluate(*loaded), evaluation.evaluate(*board)) << c.fen;
        EXPECT_EQ(position.plies, c.plies);
    }
}

TEST(Fitting, ErrorIsTheMeanSquaredDistanceOfResultAndPredictionOnEachSet) {
    const EvaluationParameters defaults;
    // The mean is worked out here without the fitter. For a score of 100 and K 1.3 the prediction
    // is 1 / (1 + 10^-0.325), about 0.679, so a won game adds about 0.321 squared, or 0.103.
    const auto expected = [&](const std::vector<TrainingPosition>& positions) {
        double sum = 0.0;
        for (const TrainingPosition& position : positions) {
            const double predicted =
                1.0 / (1.0 + std::pow(10.0, -1.3 * whiteScore(defaults, position) / 400));
            sum += (position.result - predicted) * (position.result - predicted);
        }
        return sum / static_cast<double>(positions.size());
    };
    const Fitter fitter(trainingPositions(), heldOutPositions(), 3);
    const FitErrors errors = fitter.errors(defaults, 1.3);
    // The tolerance allows for rounding, as the fitter may add the same terms in another order.
    EXPECT_NEAR(errors.training, expected(trainingPositions()), 1e-12);
    EXPECT_NEAR(errors.heldOut, expected(heldOutPositions()), 1e-12);
    // Nothing held out: no held-out error.
    EXPECT_EQ(Fitter(trainingPositions(), 2).errors(defaults, 1.3).heldOut, 0.0);
}

// The model's gradient is only as good as its coefficients: at its own vector it is the
// evaluation, and a term that is a plain sum (the doubled pawns, the bishops' endgame
// bonus) it follows exactly when its weight moves.
TEST(Fitting, LinearModelIsTheEvaluationAtItsVectorAndFollowsPlainTerms) {
    const std::vector<TrainingPosition>& positions = trainingPositions();
    const EvaluationParameters weights;
    std::vector<std::unique_ptr<Board>> boards;
    boards.push_back(std::make_unique<Board>());
    boards.push_back(std::make_unique<Board>());
    const LinearModel model = linearize(positions, weights, fittedParameters({}), boards,
                                        [](std::size_t, std::size_t) {});
    std::array<double, FIT_PARAMETER_COUNT> x{};
    // x holds the current weights as doubles, in the index order that the model uses.
    for (int i = 0; i < FIT_PARAMETER_COUNT; ++i) x[i] = fitParameter(weights, i);
    EvaluationParameters moved = weights;
    moved.doubledPawn = -37;
    moved.bishopEndgame = 55;
    // Each change is made twice, by name for the evaluation and by index for the model. Indices 0
    // and 13 must therefore stay those of doubledPawn and bishopEndgame.
    std::array<double, FIT_PARAMETER_COUNT> movedX = x;
    movedX[0] = -37;
    movedX[13] = 55;
    // The loop uses p both as the position's number and as its place in the first block, which
    // agree only while there is a single block.
    ASSERT_EQ(model.blocks.size(), 1u);
    for (std::size_t p = 0; p < positions.size(); ++p) {
        // The evaluation gives whole numbers and the model doubles, so a small difference is
        // allowed.
        EXPECT_NEAR(model.evaluate(model.blocks[0], p, x.data()), whiteScore(weights, positions[p]),
                    0.01);
        EXPECT_NEAR(model.evaluate(model.blocks[0], p, movedX.data()),
                    whiteScore(moved, positions[p]), 0.01);
    }
}

TEST(Fitting, ErrorFallsAndWeightsStayInTheirRanges) {
    const Fitter fitter(trainingPositions(), heldOutPositions(), 3);
    const FitState state = fitter.fit(EvaluationParameters{}, fewPasses(4));
    // Four passes give five entries, because entry 0 records the start before any step.
    ASSERT_EQ(state.passes.size(), 5u);
    EXPECT_LT(state.passes.back().errors.training, state.passes.front().errors.training);
    for (const FitPass& pass : state.passes) EXPECT_TRUE(withinRanges(pass.weights));
    // Weights that never moved would meet the range check too, so this shows that the fit changed
    // something.
    EXPECT_NE(state.passes.back().weights, EvaluationParameters{});
    // The piece values move only when asked to.
    const EvaluationParameters defaults;
    // Indices from PARAMETER_COUNT on are the piece values.
    for (int index = PARAMETER_COUNT; index < FIT_PARAMETER_COUNT; ++index) {
        EXPECT_EQ(fitParameter(state.passes.back().weights, index), fitParameter(defaults, index));
    }
    FitOptions withPieces = fewPasses(2);
    withPieces.pieceValues = true;
    const FitState pieces = fitter.fit(EvaluationParameters{}, withPieces);
    EXPECT_NE(pieces.passes.back().weights.knightValue, defaults.knightValue);
    EXPECT_TRUE(withinRanges(pieces.passes.back().weights));
}

// The doubles are compared for equality, with no tolerance, so nothing in the fit may depend on
// how the work is split. Floating-point sums change with the order of adding, and a sum per thread
// added up in the order of finishing would break this.
TEST(Fitting, TheSameFitOnOneThreadOrMany) {
    const FitState one = Fitter(trainingPositions(), heldOutPositions(), 1)
                             .fit(EvaluationParameters{}, fewPasses(3));
    const FitState four = Fitter(trainingPositions(), heldOutPositions(), 4)
                              .fit(EvaluationParameters{}, fewPasses(3));
    EXPECT_EQ(one.k, four.k);
    EXPECT_EQ(one.values, four.values);
    ASSERT_EQ(one.passes.size(), four.passes.size());
    for (std::size_t i = 0; i < one.passes.size(); ++i) {
        EXPECT_EQ(one.passes[i].errors.training, four.passes[i].errors.training);
        EXPECT_EQ(one.passes[i].errors.heldOut, four.passes[i].errors.heldOut);
    }
}

// The fit stops once the held-out error has not reached a new low for `patience`
// passes, and keeps the best pass's weights.
TEST(Fitting, StopsWhenTheHeldOutErrorStopsFalling) {
    const Fitter fitter(trainingPositions(), heldOutPositions(), 3);
    FitOptions options = fewPasses(40);
    options.rate = 4.0;  // quick to overshoot on a few games
    options.patience = 2;
    const FitState state = fitter.fit(EvaluationParameters{}, options);
    const int last = state.passes.back().pass;
    // Ending before pass 40 shows that patience stopped the fit, not the pass limit.
    EXPECT_LT(last, 40);
    // If the best pass is 5, passes 6 and 7 bring no new low and the fit ends at 7, two passes
    // later.
    EXPECT_EQ(last - state.bestPass, 2);
    for (const FitPass& pass : state.passes) {
        EXPECT_GE(pass.errors.heldOut, state.best().errors.heldOut);
        // Passes before the best one must be strictly worse, while later ones may equal it. A tie
        // is therefore not a new low, and the earliest of equal passes is kept.
        if (pass.pass < state.bestPass) {
            EXPECT_GT(pass.errors.heldOut, state.best().errors.heldOut);
        }
    }
}

TEST(Fitting, PenaltyKeepsTheWeightsNearerTheDefaults) {
    const Fitter fitter(trainingPositions(), heldOutPositions(), 3);
    FitOptions free = fewPasses(3);
    // Copied before the penalty is set, so the penalty is the only difference between the two
    // fits.
    FitOptions held = free;
    held.penalty = 0.05;
    const int freeDistance = distanceFromDefaults(fitter.fit({}, free).passes.back().weights);
    const int heldDistance = distanceFromDefaults(fitter.fit({}, held).passes.back().weights);
    // This also fails if the free fit hardly moved: a distance of 0 or 1 halves to 0 in whole
    // numbers, and no distance is below that.
    EXPECT_LT(heldDistance, freeDistance / 2) << freeDistance;
}

// Frozen weights keep their start; bounded ones stay in their own range, and both
// survive the checkpoint that a resumed run reads its options from.
TEST(Fitting, FrozenWeightsStayAndBoundedOnesKeepTheirRange) {
    const Fitter fitter(trainingPositions(), heldOutPositions(), 3);
    const int frozen = fitParameterIndex("doubledPawn");
    const int bounded = fitParameterIndex("passedPawnRank");
    FitOptions options = fewPasses(3);
    // Frozen weights and bounds are given by index, which the lookups by name above keep
    // independent of the order of the weights.
    options.frozen = {frozen};
    options.bounds = {{bounded, ParameterRange{0, 5}}};
    const EvaluationParameters start;
    const FitState state = fitter.fit(start, options);
    for (const FitPass& pass : state.passes) {
        EXPECT_EQ(fitParameter(pass.weights, frozen), fitParameter(start, frozen)) << pass.pass;
        // Pass 0 holds the start weights, which no step has yet brought into the bound, so the
        // limit is checked from pass 1 on. The frozen weight must match in every pass, pass 0
        // included.
        if (pass.pass > 0) {
            EXPECT_LE(fitParameter(pass.weights, bounded), 5) << pass.pass;
        }
    }
    // The other weights must still move; a fit that did nothing would satisfy the loop above.
    EXPECT_NE(state.passes.back().weights, start);

    FitCheckpoint checkpoint;
    checkpoint.options = options;
    checkpoint.state = state;
    std::istringstream text(checkpointText(checkpoint));
    FitCheckpoint read;
    ASSERT_EQ(parseCheckpoint(text, read), std::nullopt);
    EXPECT_EQ(read.options.frozen, options.frozen);
    ASSERT_EQ(read.options.bounds.size(), 1u);
    EXPECT_EQ(read.options.bounds[0].first, bounded);
    EXPECT_EQ(read.options.bounds[0].second.highest, 5);
}

// A fit stopped after any pass and taken up from its checkpoint's text ends as the fit
// that ran straight through.
TEST(Fitting, AResumedFitEndsAsTheFitThatNeverStopped) {
    const Fitter fitter(trainingPositions(), heldOutPositions(), 2);
    const FitOptions options = fewPasses(4);
    const FitState straight = fitter.fit(EvaluationParameters{}, options);

    FitCheckpoint checkpoint;
    checkpoint.options = options;
    // start and runPass are the pieces that fit goes through in one call. Two passes are run here,
    // the state goes through its text, and the loop below finishes the rest from the parsed copy
    // alone.
    checkpoint.state = fitter.start(EvaluationParameters{});
    fitter.runPass(checkpoint.state, options);
    fitter.runPass(checkpoint.state, options);
    std::istringstream text(checkpointText(checkpoint));
    FitCheckpoint resumed;
    ASSERT_EQ(parseCheckpoint(text, resumed), std::nullopt);
    while (!resumed.state.finished) fitter.runPass(resumed.state, options);

    // Equality without tolerance needs every number that later steps use to survive the text in
    // full, the moments included. A rounded moment would shift the next steps and with them the
    // weights.
    EXPECT_EQ(resumed.state.values, straight.values);
    EXPECT_EQ(resumed.state.steps, straight.steps);
    EXPECT_EQ(resumed.state.bestPass, straight.bestPass);
    ASSERT_EQ(resumed.state.passes.size(), straight.passes.size());
    for (std::size_t i = 0; i < straight.passes.size(); ++i) {
        EXPECT_EQ(resumed.state.passes[i].weights, straight.passes[i].weights);
        EXPECT_EQ(resumed.state.passes[i].errors.heldOut, straight.passes[i].errors.heldOut);
    }
}

// One estimate of the time left, from the passes so far, that never runs below zero.
TEST(Fitting, TimeLeftIsTheRestOfThisPassAndEveryPassStillAllowed) {
    FitState state;
    state.passes = {{0, {}, 1.0, 0.0, {}}};
    EXPECT_DOUBLE_EQ(fitSecondsLeft(state, 10, {1, 0.0}, 0.0), 0.0);  // nothing measured yet
    // A quarter of the pass took 4 seconds, so a pass is put at 16: 12 are left of this one, and 9
    // more are allowed.
    EXPECT_DOUBLE_EQ(fitSecondsLeft(state, 10, {1, 0.25}, 4.0), 12.0 + 16.0 * 9);
    state.passes.push_back({1, {}, 1.0, 10.0, {}});
    state.passes.push_back({2, {}, 1.0, 20.0, {}});
    // Finished passes took 10 and 20 seconds, 15 on average; pass 0 is left out, or the mean would
    // be 10. The current pass has used 5, so 10 remain, plus 15 for each of passes 4 to 10.
    EXPECT_DOUBLE_EQ(fitSecondsLeft(state, 10, {3, 0.5}, 5.0), 10.0 + 15.0 * 7);
    // This pass has already run 30 seconds against an average of 15, so its rest counts as 0 and
    // not as -15.
    EXPECT_DOUBLE_EQ(fitSecondsLeft(state, 10, {3, 0.9}, 30.0), 15.0 * 7);
    // Pass 3 is the last one allowed and is over its average, so nothing is left.
    EXPECT_DOUBLE_EQ(fitSecondsLeft(state, 3, {3, 0.9}, 30.0), 0.0);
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
    for (TrainingPosition& position : labelled) {
        // The game's result is replaced by the score that the planted weights predict, so those
        // weights with PLANTED_K explain the labels up to float rounding.
        position.result =
            static_cast<float>(predictedScore(PLANTED_K, whiteScore(planted, position)));
    }
    const Fitter fitter(labelled, 3);
    FitOptions options;
    options.maxPasses = 100;
    const FitState state = fitter.fit(EvaluationParameters{}, options);
    // The start error comes from the default weights, and the best pass must bring it below a
    // twentieth of that.
    EXPECT_LT(state.best().errors.training, state.passes.front().errors.training / 20);
    for (const int index : {0, 2, 5, 10, 13, 15}) {
        EXPECT_NEAR(fitParameter(state.best().weights, index), fitParameter(planted, index), 2)
            << fitParameterName(index);
    }
    int distance = 0;
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        // Here all weights up to PARAMETER_COUNT count, planted or not. If six of them are off by
        // 1 each, only 2 remain for all the others together.
        distance += std::abs(state.best().weights.getParameter(p) - planted.getParameter(p));
    }
    EXPECT_LE(distance, 8);
    EXPECT_NEAR(state.best().k, PLANTED_K, 0.05);
}

// Slow too. Balanced self-play positions say little about the values of whole pieces,
// and with them free K stays as the start gave it: the fit need not hit the planted
// values, but must go a good part of the way to them.
TEST(FittingSlow, FitMovesPieceValuesTowardAPlantedVector) {
    EvaluationParameters planted;
    planted.knightValue = 290;
    planted.rookValue = 470;
    std::vector<TrainingPosition> labelled = gamePositions(40);
    for (TrainingPosition& position : labelled) {
        position.result = static_cast<float>(predictedScore(1.2, whiteScore(planted, position)));
    }
    const Fitter fitter(labelled, 3);
    FitOptions options;
    options.maxPasses = 100;
    // Without this the knight and rook values would stay at their defaults and the two distance
    // checks below could not pass.
    options.pieceValues = true;
    const FitState state = fitter.fit(EvaluationParameters{}, options);
    EXPECT_LT(state.best().errors.training, state.passes.front().errors.training / 10);
    const EvaluationParameters defaults;
    // The remaining distance must be under two thirds of the starting one. From a gap of 30, a
    // rest of 19 passes with 57 < 60 and a rest of 20 fails with 60 < 60. Multiplying both sides
    // avoids the rounding of a whole-number division.
    EXPECT_LT(3 * std::abs(state.best().weights.knightValue - planted.knightValue),
              2 * std::abs(defaults.knightValue - planted.knightValue));
    EXPECT_LT(3 * std::abs(state.best().weights.rookValue - planted.rookValue),
              2 * std::abs(defaults.rookValue - planted.rookValue));
    for (const FitPass& pass : state.passes) EXPECT_EQ(pass.k, state.passes.front().k);
}

}  // namespace
}  // namespace tarn::test
