/*
 * Checks how a player's text is turned into a NamedPlayer by loadMatchPlayer. An optional search
 * prefix comes first, followed by default weights, a weights file, a network or a constants file.
 * The tests write the files they need into the fixture's directory and then look at the fields
 * that were filled. Success is an empty optional and failure a message; the refusal tests set the
 * name to "before" first, so that a partly loaded player would show.
 */
#include "games/match_player.h"

#include <gtest/gtest.h>

#include "nnue/network_file.h"
#include "nnue/random_network.h"
#include "support/tuning_fixture.h"
#include "weights/weights_file.h"

namespace tarn::test {
namespace {

using MatchPlayerTest = TuningTest;

TEST_F(MatchPlayerTest, PrefixNamesTheSearchAndTheRestTheWeights) {
    EvaluationParameters tuned;
    // One changed value sets the file's weights apart from the defaults, so equality below proves
    // which of the two were loaded.
    tuned.passedPawnRank = 77;
    ASSERT_EQ(writeWeightsFile(path("tuned.txt"), tuned), std::nullopt);
    const std::string file = path("tuned.txt").string();
    // The name is the file's name without directory or extension, after the prefix if one was
    // given: "modern:" and tuned.txt give "modern tuned".
    const struct {
        std::string text;
        SearchKind search;
        bool tunedWeights;
        std::string name;
    } cases[] = {
        // No prefix plays the classic search under the name the tools always gave.
        {"default", SearchKind::CLASSIC, false, "default"},
        {file, SearchKind::CLASSIC, true, "tuned"},
        {"classic:" + file, SearchKind::CLASSIC, true, "classic tuned"},
        {"modern:" + file, SearchKind::MODERN, true, "modern tuned"},
        {"modern:default", SearchKind::MODERN, false, "modern default"},
    };
    for (const auto& c : cases) {
        NamedPlayer named;
        ASSERT_EQ(loadMatchPlayer(c.text, named), std::nullopt) << c.text;
        EXPECT_EQ(named.player.search, c.search) << c.text;
        EXPECT_EQ(named.player.weights, c.tunedWeights ? tuned : EvaluationParameters{}) << c.text;
        EXPECT_EQ(named.name, c.name) << c.text;
    }
}

TEST_F(MatchPlayerTest, ANetworkPlaysTheModernSearchAndAFileThatIsNoneIsRefused) {
    const std::string network = path("gen1.nnue").string();
    // The writer's return value is true in a condition when it failed, so false here means the
    // file was written.
    ASSERT_FALSE(nnue::writeNetworkFile(network, randomNetwork(32, 1, 2)));
    NamedPlayer named;
    ASSERT_EQ(loadMatchPlayer("modern:net=" + network, named), std::nullopt);
    EXPECT_EQ(named.player.search, SearchKind::MODERN);
    EXPECT_EQ(named.player.network, network);
    EXPECT_EQ(named.name, "modern net gen1");

    // This file exists and is valid as weights, so the refusal has to come from its content and
    // not from opening it.
    ASSERT_EQ(writeWeightsFile(path("weights.txt"), EvaluationParameters{}), std::nullopt);
    named.name = "before";
    const auto refused = loadMatchPlayer("modern:net=" + path("weights.txt").string(), named);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("wrong magic"), std::string::npos);
    EXPECT_EQ(named.name, "before");
}

// A tuner's constants file plays as the modern search with those constants; a
// refused file leaves the player as it was.
TEST_F(MatchPlayerTest, AConstantsFilePlaysTheModernSearchWithItsConstants) {
    SearchConstants tuned;
    // The entries of values pair with SEARCH_CONSTANTS by index. The maximum itself is still an
    // accepted value.
    tuned.values[1] = SEARCH_CONSTANTS[1].max;
    // The leading # line must be skipped for the constants after it to load.
    write("tuned.txt", "# from a run\n" + searchConstantsText(tuned));
    NamedPlayer named;
    ASSERT_EQ(loadMatchPlayer("modern:constants=" + path("tuned.txt").string(), named),
              std::nullopt);
    EXPECT_EQ(named.player.search, SearchKind::MODERN);
    EXPECT_EQ(named.player.constants, tuned);
    EXPECT_EQ(named.player.weights, EvaluationParameters{});
    EXPECT_EQ(named.name, "modern constants tuned");

    // The constant's name is a known one, so the value alone causes the refusal.
    write("bad.txt", std::string(SEARCH_CONSTANTS[1].name) + " 100000\n");
    named.name = "before";
    const auto refused = loadMatchPlayer("modern:constants=" + path("bad.txt").string(), named);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("bad value '100000'"), std::string::npos) << *refused;
    EXPECT_EQ(named.name, "before");
}

TEST_F(MatchPlayerTest, WeightsThatCannotBeReadLeaveThePlayerAsItWas) {
    NamedPlayer named;
    named.name = "before";
    // An unknown word before a colon is part of the path, not a search.
    for (const std::string& text : std::vector<std::string>{
             "modern:", "fast:default", "modern:" + path("absent").string(), "Modern:default"}) {
        // The prefix is matched with its case, so "Modern:default" is taken as a path just like
        // "fast:default", and neither file exists. "modern:" fails because nothing follows the
        // colon.
        EXPECT_NE(loadMatchPlayer(text, named), std::nullopt) << text;
        EXPECT_EQ(named.name, "before");
    }
}

}  // namespace
}  // namespace tarn::test
