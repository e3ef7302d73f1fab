/*
 * Loads a good and then a damaged network through a UCI exchange, then repeats the refusal with
 * setEvalFile on the same engine. The order matters: each refusal is judged by the evaluation the
 * engine held just before it.
 */
#include "uci/eval_file_option.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "files/text_files.h"
#include "nnue/network_file.h"
#include "nnue/random_network.h"
#include "uci/uci_support.h"

namespace tarn {
namespace {

// ASSERT macros need a void function, so a failed write is only recorded here and the path is
// returned regardless.
std::string writtenNetwork(const std::string& name, std::uint32_t seed) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    EXPECT_FALSE(nnue::writeNetworkFile(path, test::randomNetwork(32, 1, seed)));
    return path;
}

TEST(EvalFileOption, LoadsANetworkNamesItAndKeepsItOverARefusedFile) {
    const std::string good = writtenNetwork("eval_file_good.nnue", 1);
    nnue::Network expected;
    ASSERT_FALSE(nnue::readNetworkFile(good, expected));
    const std::string damaged =
        (std::filesystem::path(testing::TempDir()) / "eval_file_bad.nnue").string();
    std::string bytes;
    ASSERT_FALSE(readWholeRegularFile(good, 1 << 22, bytes));
    // One flipped bit leaves the length unchanged, so the refusal has to come from the hash.
    bytes[bytes.size() / 2] ^= 0x10;
    ASSERT_FALSE(replaceFileOrFail(damaged, bytes));

    const auto engine = createEngine();
    const auto lines = test::uciExchange(*engine, "setoption name EvalFile value " + good +
                                                      "\nsetoption name EvalFile value " + damaged +
                                                      "\nisready\n");
    // One line per setoption plus the answer to isready; stopping here keeps the indexing below in
    // range.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "info string EvalFile: network " + good + " (32 hidden, 1 bucket, hash " +
                            nnue::shortDigest(nnue::networkHash(expected)) + ")");
    EXPECT_EQ(lines[1], "info string EvalFile: " + damaged +
                            ": wrong hash: the weights are damaged; the evaluation stays the "
                            "network before");
    ASSERT_TRUE(engine->network());
    EXPECT_EQ(engine->network()->inputWeights, expected.inputWeights);

    std::string told;
    // An empty result means success. This drops the network, so the next refusal must report the
    // hand-written evaluation as the one kept.
    EXPECT_FALSE(setEvalFile(*engine, "handwritten", told));
    EXPECT_FALSE(engine->network());
    const auto refused = setEvalFile(*engine, damaged, told);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("stays the hand-written one"), std::string::npos);
    EXPECT_FALSE(engine->network());
}

}  // namespace
}  // namespace tarn
