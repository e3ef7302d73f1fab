// Checks that keep results fixed: the bench signatures the README names, and the
// same commands giving the same output on every run.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace tarn {
namespace {

const std::string TARN = std::string(TARN_BINARY_DIR) + "/tarn";
const std::string TOOL = std::string(TARN_BINARY_DIR) + "/tarn-tool";

std::string readme() {
    std::ifstream in(std::string(TARN_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "bench...: N nodes" line of a text that starts with `label`.
std::string signatureLine(const std::string& text, const std::string& label) {
    const std::regex line("(^|\\n) *(" + label + ": [0-9]+ nodes)");
    std::smatch found;
    return std::regex_search(text, found, line) ? found[2].str() : "";
}

TEST(SignatureReal, BenchPrintsTheSignaturesTheReadmeNames) {
    const std::string documented = readme();
    const struct {
        const char* label;
        const char* command;
    } benches[] = {{"bench", " bench"}, {"bench modern", " bench --search modern"}};
    for (const auto& bench : benches) {
        SCOPED_TRACE(bench.label);
        const std::string named = signatureLine(documented, bench.label);
        ASSERT_FALSE(named.empty()) << "README names no signature";
        const std::string printed = test::runCommand(TOOL + bench.command).output;
        EXPECT_EQ(signatureLine(printed, bench.label), named);
    }
}

// The output without its times and speeds: UCI's "time" and "nps", the tool's
// milliseconds (the third field of its iteration lines).
std::string withoutTimes(const std::string& output) {
    const std::regex uciTiming(" (time|nps) [0-9]+");
    const std::regex toolTiming("^([0-9]+ -?[0-9]+[-+]?) [0-9]+ ");
    std::string kept;
    for (const std::string& line : test::linesOf(output))
        kept +=
            std::regex_replace(std::regex_replace(line, uciTiming, ""), toolTiming, "$1 ") + '\n';
    return kept;
}

// A UCI session and a seeded tool run print the same twice, times and speeds aside.
TEST(SignatureReal, TheSameCommandsPrintTheSameTwice) {
    const std::string commands[] = {
        "printf 'uci\\nposition startpos moves e2e4 e7e5\\ngo depth 9\\n' | " + TARN,
        "printf 'uci\\nsetoption name MultiPV value 2\\nposition startpos\\ngo nodes 20000\\n' | " +
            TARN,
        TOOL +
            " search 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1' "
            "--depth 10 --search modern",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const std::string first = withoutTimes(test::runCommand(command).output);
        const std::string second = withoutTimes(test::runCommand(command).output);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, second);
    }
}

}  // namespace
}  // namespace tarn
