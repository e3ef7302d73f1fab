/*
 * Checks that work units and game reports come through encodeMessage and decodeMessage unchanged,
 * and that cut, extended or malformed bytes decode to nothing. One level below, FrameReader has to
 * rebuild whole messages from a stream split at arbitrary points and report a bad length header.
 * The last two tests follow data through the layers around the encoding: match settings into a
 * unit and out again per game, and learnable values through the weights file, the fit vector and a
 * message in turn.
 */
#include "workers/messages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "eval/learnable_values.h"
#include "weights/fit_parameters.h"
#include "weights/weights_file.h"
#include "workers/frames.h"

namespace tarn::test {
namespace {

// Moves many fields off their defaults, so a field the encoding drops or swaps makes the decoded
// unit unequal to this one.
WorkUnit sampleUnit() {
    WorkUnit unit;
    unit.id = 12345678901234ULL;
    unit.weights1.setParameter(0, -77);
    unit.weights1.queenValue = 1111;
    unit.weights2.kingZoneAttack = 7;
    unit.weights2.setParameter(34, -3);
    unit.search1 = SearchKind::MODERN;
    // The space matters: fields are separated by spaces, so the name survives only if it is read
    // by its length.
    unit.network1 = "nets/gen 1.nnue";
    unit.constants2.values.front() = SEARCH_CONSTANTS.front().max;
    unit.constants2.values.back() = SEARCH_CONSTANTS.back().min;
    unit.timePerMove = 250;
    unit.depthLimit = 3;
    unit.nodesPerMove = 25000;
    unit.clock = TimeControl{8000, 80};
    unit.moveOverheadMs = 0;
    // Above 2147483647, so a trip through a signed 32-bit integer would not keep it.
    unit.seed = 4000000000u;
    unit.clearHash = true;
    unit.kind = GameKind::TOOL;
    unit.event = "Tarn match";
    GameOrder first;
    first.engine1White = false;
    first.seed = 7;
    first.round = 2;
    first.whiteName = "Member 18";
    first.blackName = "Member 1";
    first.startFen = "8/8/8/4k3/8/8/3PK3/8 w - - 0 1";
    // The empty last move checks that a list keeps its count even when an element has no
    // characters.
    first.startMoves = {"e2e4", "e7e5", ""};
    unit.games = {first, GameOrder{}};
    return unit;
}

// Texts with the separators of the encoding inside them.
const std::string awkwardText =
    std::string("12:a b\n\n[Result \"1-0\"]\n1. e2e4 ") + std::string(1, '\0') + " 7:";

TEST(MessagesTest, EveryKindSurvivesTheRoundTrip) {
    GameFinished finished{99, 1, {GameOutcome::ENGINE2_WON, 1179755109, awkwardText}};
    // A data game's records are bytes of any value.
    GameFinished data{
        7, 0, {GameOutcome::DRAW, 5, "", std::string("\xff\x00 3:\n", 6) + awkwardText}};
    // Plain defaults stand beside the filled unit, and a round of -1 shows that this field, unlike
    // an id, may be negative.
    const Message messages[] = {sampleUnit(), WorkUnit{},
                                StopWork{},   GameStarted{3, 0, -1},
                                finished,     GameFinished{0, 0, {GameOutcome::UNFINISHED, 0, ""}},
                                data};
    for (const Message& message : messages) {
        // Compares decoded values, not bytes, so the test does not fix the encoding's layout.
        const std::optional<Message> decoded = decodeMessage(encodeMessage(message));
        ASSERT_TRUE(decoded) << encodeMessage(message);
        EXPECT_EQ(*decoded, message) << encodeMessage(message);
    }
}

// A decoder that accepts a prefix or ignores a tail would act on half a message, so decoding must
// consume exactly the whole text.
TEST(MessagesTest, DamagedMessagesAreRejected) {
    const std::string whole = encodeMessage(sampleUnit());
    // Every cut short of the whole, and the whole with bytes after it.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(decodeMessage(whole.substr(0, length))) << length;
    }
    EXPECT_FALSE(decodeMessage(whole + "1 "));
    const std::string finished = encodeMessage(GameFinished{1, 0, {GameOutcome::DRAW, 5, "moves"}});
    // In turn: no length prefix at all, a well-formed word that names no message kind, and a kind
    // without its closing space. The last entry's length has twenty nines, more than 64 bits hold,
    // so it must be refused and not wrapped to a small number.
    for (const std::string& bytes :
         {std::string("garbage"), std::string("5:hello "), std::string("4:stop"),
          // An outcome beyond the last, a count larger than the message, a negative id.
          std::string("8:finished 1 0 9 5 0: "), std::string("4:unit 1 ") + std::string(400, '1'),
          std::string("7:started -1 0 0 "), std::string("99999999999999999999:x ")}) {
        EXPECT_FALSE(decodeMessage(bytes)) << bytes;
    }
    // The counterpart to the refusals: an intact message of the same kind as one of the damaged
    // ones still decodes.
    EXPECT_TRUE(decodeMessage(finished));
}

TEST(MessagesTest, FramesAreCutWhereverTheBytesBreak) {
    const std::string first = encodeMessage(sampleUnit());
    const std::string second = encodeMessage(StopWork{});
    // The empty frame in the middle must come out as an empty message. A reader that took it for
    // "nothing yet" would stall before the second one.
    const std::string stream = frameOf(first) + frameOf("") + frameOf(second);
    // Chunks of one byte split every header and body, while a large chunk can complete several
    // frames at once, which is why next() is called until it returns nothing.
    for (std::size_t chunk : {1u, 2u, 7u, 1000u}) {
        FrameReader reader;
        std::vector<std::string> messages;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            reader.add(std::string_view(stream).substr(at, chunk));
            while (auto message = reader.next()) messages.push_back(*message);
        }
        EXPECT_EQ(messages, (std::vector<std::string>{first, "", second})) << chunk;
        EXPECT_FALSE(reader.broken());
    }
}

TEST(MessagesTest, ABadHeaderBreaksTheStream) {
    // A letter inside the length, a length with no digits, 21 digits with no newline yet, and a
    // length one above the limit. The third must fail at once, since waiting for the newline could
    // buffer input without end.
    for (const std::string& bytes : {std::string("12x\nabc"), std::string("\n"),
                                     std::string(21, '1'), std::to_string(MAX_FRAME + 1) + "\n"}) {
        FrameReader reader;
        reader.add(bytes);
        EXPECT_FALSE(reader.next()) << bytes;
        EXPECT_TRUE(reader.broken()) << bytes;
    }
}

// The limits cross three steps: settings into the unit, the unit through the encoding, and the
// unit with a game's order back into settings.
TEST(MessagesTest, MatchLimitsPassThroughTheUnitToEachGame) {
    GameSettings settings;
    settings.timePerMove = NO_TIME_LIMIT;
    settings.depth = 60;
    settings.nodes = 4321;
    settings.clock = TimeControl{10000, 100};
    settings.moveOverheadMs = 25;
    WorkUnit unit;
    setToolGameLimits(unit, settings);
    GameOrder order;
    order.seed = 99;
    const WorkUnit decoded = std::get<WorkUnit>(*decodeMessage(encodeMessage(unit)));
    const GameSettings read = toolGameSettingsOf(decoded, order);
    EXPECT_EQ(read.timePerMove, settings.timePerMove);
    EXPECT_EQ(read.depth, settings.depth);
    EXPECT_EQ(read.nodes, settings.nodes);
    EXPECT_EQ(read.clock, settings.clock);
    EXPECT_EQ(read.moveOverheadMs, settings.moveOverheadMs);
    // The seed belongs to the single game: it comes from the order, not from the shared unit.
    EXPECT_EQ(read.seed, 99u);
}

// Each learnable value off its default and unlike its neighbours, so a value that
// lands under another name shows.
EvaluationParameters everyValueSet() {
    EvaluationParameters weights;
    for (int index = 0; index < LEARNABLE_VALUE_COUNT; ++index) {
        const ParameterRange range = LEARNABLE_VALUES[static_cast<std::size_t>(index)].range;
        // The modulus is the number of values in the range, so the result stays inside it. For a
        // range of 0 to 9, index 3 gets 0 + 4 % 10 = 4 and index 9 wraps round to 0.
        setFitParameter(weights, index,
                        range.lowest + (index + 1) % (range.highest - range.lowest + 1));
    }
    return weights;
}

// The weights file, the fit's vector and the workers' messages read the same table:
// a value goes through all three and comes back under its own name.
TEST(MessagesTest, EveryLearnableValueRoundTripsByNameThroughFileFitAndMessage) {
    const EvaluationParameters original = everyValueSet();
    EvaluationParameters fromFile;
    std::istringstream file(weightsText(original));
    // parseWeights returns an error or nothing, so nullopt means the text was accepted.
    ASSERT_EQ(parseWeights(file, fromFile), std::nullopt);

    const FitVector vector = fitVectorOf(fromFile);
    EvaluationParameters fromVector;
    for (const LearnableValue& value : LEARNABLE_VALUES) {
        // Looks the index up by name instead of counting along the table, so a vector laid out in
        // another order than its names would show.
        const int index = fitParameterIndex(value.name);
        setFitParameter(fromVector, index, vector[static_cast<std::size_t>(index)]);
    }

    WorkUnit unit;
    // Each stage feeds on the one before, so the first comparison below that fails for a name
    // tells which stage lost the value.
    unit.weights1 = fromVector;
    const auto decoded = decodeMessage(encodeMessage(unit));
    ASSERT_TRUE(decoded);
    const EvaluationParameters fromMessage = std::get<WorkUnit>(*decoded).weights1;

    for (const LearnableValue& value : LEARNABLE_VALUES) {
        SCOPED_TRACE(value.name);
        // Guards the checks after it: a value equal to its default would pass them even if no
        // stage carried it.
        EXPECT_NE(original.*value.field, EvaluationParameters{}.*value.field);
        EXPECT_EQ(fromFile.*value.field, original.*value.field);
        EXPECT_EQ(fromVector.*value.field, original.*value.field);
        EXPECT_EQ(fromMessage.*value.field, original.*value.field);
    }
}

}  // namespace
}  // namespace tarn::test
