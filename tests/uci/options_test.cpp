#include "uci/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/think.h"
#include "eval/evaluation.h"
#include "search/hash_table.h"
#include "uci/uci_support.h"
#include "weights/weights_file.h"

namespace tarn {
namespace {

using test::linesStarting;
using test::uciExchange;

// The README's option table: each option named in a row's first cell with the
// type, range and default of the second ("`UCI_LimitStrength`, `UCI_Elo` | check,
// false; spin, ..." names two).
std::map<std::string, std::string> readmeOptionTable() {
    std::ifstream in(std::string(TARN_SOURCE_DIR) + "/README.md");
    std::map<std::string, std::string> table;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("| option | type, range, default |")) {
            inTable = true;
            continue;
        }
        if (!inTable || line.starts_with("|---")) continue;
        if (!line.starts_with("| `")) break;
        const std::size_t firstEnd = line.find(" | ", 2);
        const std::size_t secondEnd = line.find(" | ", firstEnd + 3);
        std::string names = line.substr(2, firstEnd - 2);
        std::string summaries = line.substr(firstEnd + 3, secondEnd - firstEnd - 3);
        for (;;) {
            const std::size_t nameEnd = names.find("`, `");
            const std::size_t summaryEnd = summaries.find("; ");
            table[names.substr(1, nameEnd == std::string::npos ? names.size() - 2 : nameEnd - 1)] =
                summaries.substr(0, summaryEnd);
            if (nameEnd == std::string::npos || summaryEnd == std::string::npos) break;
            names.erase(0, nameEnd + 3);
            summaries.erase(0, summaryEnd + 2);
        }
    }
    return table;
}

// The option table offers, reads and documents each option: the README's table
// gives exactly its options, each with its type, range and default.
TEST(UciOptions, TheReadmeTableIsTheOptionTable) {
    std::map<std::string, std::string> fromTable;
    for (const UciOption& option : uciOptionTable())
        fromTable[std::string(option.name)] = optionSummary(option);
    EXPECT_EQ(readmeOptionTable(), fromTable);
}

TEST(UciOptions, HashEntriesArePowersOfTwoThatFit) {
    EXPECT_EQ(sizeof(HashEntry), 16u);
    EXPECT_EQ(hashEntriesFor(DEFAULT_HASH_MB), HASH_TABLE_SIZE);
    EXPECT_EQ(hashEntriesFor(1), 65536);
    EXPECT_EQ(hashEntriesFor(24), 1048576);
    EXPECT_EQ(hashEntriesFor(32), 2097152);
    EXPECT_EQ(hashEntriesFor(MAX_HASH_MB), 268435456);
}

// The default table is the described one, and a new size replaces it.
TEST(UciOptions, HashResizesTheTable) {
    const auto engine = createEngine();
    EXPECT_TRUE(uciExchange(*engine, "isready\n").size() == 1);
    EXPECT_EQ(engine->hashTable().size(), HASH_TABLE_SIZE);
    EXPECT_TRUE(uciExchange(*engine, "setoption name Hash value 2\n").empty());
    EXPECT_EQ(engine->hashTable().size(), 131072);
    // Names are not case-sensitive.
    EXPECT_TRUE(uciExchange(*engine, "setoption name hash value 16\n").empty());
    EXPECT_EQ(engine->hashTable().size(), HASH_TABLE_SIZE);
}

// The threads and their tables are built when Threads changes, not at the next "go".
TEST(UciOptions, ThreadsBuildTheHelpersAtOnce) {
    const auto engine = createEngine();
    EXPECT_TRUE(uciExchange(*engine, "setoption name Threads value 4\n").empty());
    EXPECT_EQ(engine->modernHelpers(), 3);
    EXPECT_TRUE(uciExchange(*engine, "setoption name Threads value 1\n").empty());
    EXPECT_EQ(engine->modernHelpers(), 0);
}

// A search fills the table, "Clear Hash" empties it.
TEST(UciOptions, ClearHash) {
    const auto engine = createEngine();
    const auto used = [&] {
        const HashTable& table = engine->hashTable();
        int count = 0;
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(table.size()); ++i)
            count += table.at(i).bound != 0;
        return count;
    };
    newGame(*engine, true);
    think(*engine, 100000, 4);
    EXPECT_GT(used(), 0);
    UciOptions options;
    EXPECT_FALSE(setOption(options, *engine, "setoption name Clear Hash"));
    EXPECT_EQ(used(), 0);

    // The modern search's table too: after the clear nothing is found.
    const auto lines = uciExchange(*engine, "position startpos\ngo depth 6\n");
    EXPECT_GT(engine->modernHashfull(), 0);
    EXPECT_FALSE(setOption(options, *engine, "setoption name Clear Hash"));
    EXPECT_EQ(engine->modernHashfull(), 0);
}

// Every rejected setoption is one warning and changes nothing.
TEST(UciOptions, RejectedValuesAndUnknownNames) {
    const auto engine = createEngine();
    const auto lines = uciExchange(*engine,
                                   "setoption name Hash value 0\n"
                                   "setoption name Hash value 4097\n"
                                   "setoption name Hash value big\n"
                                   "setoption name Move Overhead value -1\n"
                                   "setoption name Wibble value true\n"
                                   "setoption name UCI_Chess960 value true\n"
                                   "setoption name Threads value 0\n"
                                   "setoption name Threads value 257\n"
                                   "setoption name MultiPV value 0\n"
                                   "setoption name Classic Search value maybe\n"
                                   "setoption name UCI_Elo value 1319\n"
                                   "setoption name Skill Level value 21\n"
                                   "setoption name Weights value /no/such/file\n"
                                   "setoption Hash 4\n"
                                   "setoption name\n");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "info string Hash must be a number from 1 to 4096, not '0'",
                         "info string Hash must be a number from 1 to 4096, not '4097'",
                         "info string Hash must be a number from 1 to 4096, not 'big'",
                         "info string Move Overhead must be a number from 0 to 5000, not '-1'",
                         "info string unknown option Wibble",
                         "info string UCI_Chess960: only normal chess is played",
                         "info string Threads must be a number from 1 to 256, not '0'",
                         "info string Threads must be a number from 1 to 256, not '257'",
                         "info string MultiPV must be a number from 1 to 256, not '0'",
                         "info string Classic Search must be true or false, not 'maybe'",
                         "info string UCI_Elo must be a number from 1320 to 2000, not '1319'",
                         "info string Skill Level must be a number from 0 to 20, not '21'",
                         "info string Weights: cannot read /no/such/file",
                         "info string setoption needs: name N [value V]",
                         "info string setoption needs: name N [value V]",
                     }));
    EXPECT_EQ(engine->hashTable().size(), HASH_TABLE_SIZE);
}

// What GUIs send as a matter of course gets no answer: OwnBook (there is no book),
// UCI_Chess960 false, and Ponder or UCI_AnalyseMode without a value, as scid sends
// Ponder, which leaves the option as it was.
TEST(UciOptions, NamesGuisSendAreTakenQuietly) {
    const auto engine = createEngine();
    UciOptions options;
    for (const char* line :
         {"setoption name Ponder value true", "setoption name Ponder",
          "setoption name UCI_AnalyseMode value true", "setoption name uci_analysemode",
          "setoption name OwnBook value true", "setoption name OwnBook value false",
          "setoption name OwnBook", "setoption name UCI_Chess960 value false",
          "setoption name uci_chess960 value False"})
        EXPECT_EQ(setOption(options, *engine, line), std::nullopt) << line;
    EXPECT_TRUE(options.ponder);
    EXPECT_TRUE(options.analyseMode);
}

// A weights file replaces the evaluation's weights; an empty value brings back the built-in
// ones, as it did before "builtin".
TEST(UciOptions, WeightsFromAFile) {
    const std::string path =
        ::testing::TempDir() + "/uci-weights-" + std::to_string(::getpid()) + ".txt";
    EvaluationParameters tuned;
    tuned.doubledPawn = -31;
    tuned.kingAttacker = -77;
    ASSERT_EQ(writeWeightsFile(path, tuned), std::nullopt);
    const auto engine = createEngine();
    UciOptions options;
    std::string told;
    EXPECT_FALSE(setOption(options, *engine, "setoption name Weights value " + path, &told));
    EXPECT_EQ(options.weights, path);
    EXPECT_EQ(engine->weights().doubledPawn, -31);
    EXPECT_EQ(engine->weights().kingAttacker, -77);
    // The load is confirmed with the name and a digest of the values.
    EXPECT_TRUE(told.starts_with("Weights: " + path + " loaded (digest ")) << told;
    // Saved by a Windows editor, with a byte-order mark: the same weights, the same digest.
    std::ofstream(path) << "\xEF\xBB\xBF" << weightsText(tuned);
    EXPECT_EQ(uciExchange(*engine, "setoption name Weights value " + path + "\n"),
              std::vector<std::string>{"info string " + told});
    EXPECT_EQ(engine->weights().doubledPawn, -31);
    for (const char* empty : {"setoption name Weights value",
                              "setoption name Weights value <empty>", "setoption name Weights"}) {
        ASSERT_FALSE(setOption(options, *engine, "setoption name Weights value " + path));
        EXPECT_FALSE(setOption(options, *engine, empty));
        EXPECT_EQ(engine->weights().doubledPawn, EvaluationParameters{}.doubledPawn) << empty;
    }
}

// The mode starts with the shipped weights/tuned.txt; "builtin" and "tuned" name the two
// built-in vectors, whatever the directory Tarn was started in.
TEST(UciOptions, ShippedWeightsByDefaultBuiltInByName) {
    EvaluationParameters shipped;
    ASSERT_EQ(readWeightsFile(std::string(TARN_SOURCE_DIR) + "/weights/tuned.txt", shipped),
              std::nullopt);
    ASSERT_NE(shipped, EvaluationParameters{});
    const auto engine = createEngine();
    EXPECT_EQ(uciExchange(*engine, "isready\n"), std::vector<std::string>{"readyok"});
    EXPECT_EQ(engine->weights(), shipped);
    const std::vector<std::string> builtin =
        uciExchange(*engine, "setoption name Weights value builtin\n");
    ASSERT_EQ(builtin.size(), 1u);
    EXPECT_TRUE(builtin[0].starts_with(
        "info string Weights: the evaluation's built-in weights loaded (digest "))
        << builtin[0];
    // Each exchange is a fresh mode, which starts from the default again.
    UciOptions options;
    EXPECT_FALSE(setOption(options, *engine, "setoption name Weights value builtin"));
    EXPECT_EQ(engine->weights(), EvaluationParameters{});
    EXPECT_FALSE(setOption(options, *engine, "setoption name Weights value tuned"));
    EXPECT_EQ(engine->weights(), shipped);
}

// "default", the tools' word for the built-in weights, reads a file of that name where
// there is one, and says so; a value of any length comes back cut in the message.
TEST(UciOptions, WeightsDefaultPrefersAFileOfThatNameAndLongValuesAreCut) {
    const std::string directory =
        ::testing::TempDir() + "/uci-default-" + std::to_string(::getpid());
    std::filesystem::create_directories(directory);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    const auto engine = createEngine();
    UciOptions options;
    EXPECT_FALSE(setOption(options, *engine, "setoption name Weights value default"));
    EXPECT_EQ(engine->weights(), EvaluationParameters{});
    EvaluationParameters tuned;
    tuned.doubledPawn = -31;
    ASSERT_EQ(writeWeightsFile("default", tuned), std::nullopt);
    EXPECT_EQ(setOption(options, *engine, "setoption name Weights value default"),
              "Weights: default read from the file ./default; builtin names the built-in weights");
    EXPECT_EQ(engine->weights().doubledPawn, -31);
    const auto cut =
        setOption(options, *engine, "setoption name Weights value " + std::string(5 << 20, 'w'));
    std::filesystem::current_path(before);
    std::filesystem::remove_all(directory);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, "Weights: cannot read " + std::string(200 - 12, 'w') + "...");
    EXPECT_EQ(engine->weights().doubledPawn, -31);
}

// The overhead is kept back from a fixed time per move: all of it leaves none.
TEST(UciOptions, MoveOverheadShortensTheSearch) {
    const auto lines = uciExchange(
        "setoption name Move Overhead value 5000\nposition startpos\ngo movetime 5000\n");
    const auto infos = linesStarting(lines, "info depth");
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(test::valueAfter(infos.back(), "depth"), 1);
}

}  // namespace
}  // namespace tarn
