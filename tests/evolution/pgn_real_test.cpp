#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

#include "evolution/engine_pair.h"
#include "evolution/tool_fixture.h"
#include "support/evolution_process.h"

namespace tarn::test {
namespace {

const std::filesystem::path PGN_EXTRACT = "/usr/games/pgn-extract";

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class PgnRealTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        if (!std::filesystem::exists(PGN_EXTRACT)) GTEST_SKIP() << "pgn-extract is not installed";
    }

    // The log read back by Debian's PGN reader, each game as its moves in
    // coordinate notation and its result; what it could not read goes to `errors`.
    std::vector<std::vector<std::string>> readBack(const char* name, std::string& errors) {
        const std::string command = PGN_EXTRACT.string() +
                                    " -s -Wuci --notags --nomovenumbers -w 100000 -o '" +
                                    path("read.txt").string() + "' '" + path(name).string() +
                                    "' 2> '" + path("errors.txt").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        errors = read("errors.txt");
        std::vector<std::vector<std::string>> games;
        for (const std::string& line : linesOf(read("read.txt"))) {
            if (line.empty()) continue;
            std::istringstream words(line);
            games.emplace_back();
            for (std::string word; words >> word;) games.back().push_back(lowerCase(word));
        }
        return games;
    }

    // Every record of the log is read back whole: all its moves and its result.
    void expectReadBackWhole(const char* name, std::size_t records) {
        SCOPED_TRACE(name);
        std::string errors;
        const std::vector<std::vector<std::string>> games = readBack(name, errors);
        EXPECT_EQ(errors, "");
        const std::vector<PgnRecord> written = pgnRecords(read(name));
        ASSERT_EQ(written.size(), records);
        ASSERT_EQ(games.size(), records) << read(name);
        for (std::size_t g = 0; g < records; ++g) {
            EXPECT_EQ(written[g].marker, written[g].resultTag);
            std::vector<std::string> expected;
            for (const std::string& move : written[g].moves) expected.push_back(lowerCase(move));
            expected.push_back(written[g].marker);
            EXPECT_EQ(games[g], expected) << "game " << g + 1;
        }
    }
};

// Has the console shown that this game has started and made a move?
std::function<bool(const std::string&)> gameUnderWay(const std::string& started) {
    return [started](const std::string& text) {
        const std::size_t at = text.find(started);
        return at != std::string::npos && text.find('.', at + started.size()) != std::string::npos;
    };
}

TEST_F(PgnRealTest, RealTestGamesReadBackWithEveryMoveAndResult) {
    ToolOptions settings = options();
    settings.depthLimit = 2;
    EnginePair(settings).testGames(4);
    expectReadBackWhole(TESTING_FILE, 4);
}

TEST_F(PgnRealTest, RealLogsKilledInsideAGameReadBackWhole) {
    {
        auto run = EvolutionProcess::forked(directory, path("test.txt"),
                                            [](EnginePair& tool) { tool.testGames(3); });
        ASSERT_TRUE(run.waitFor(gameUnderWay("\ngame 2 started ")));
    }
    expectReadBackWhole(TESTING_FILE, 1);

    // Killed inside the second game of a match, twice: the next run's records
    // start on a line of their own.
    for (int run = 1; run <= 2; ++run) {
        const std::string consoleFile = "evolution" + std::to_string(run) + ".txt";
        auto evolution = EvolutionProcess::forked(directory, path(consoleFile.c_str()));
        ASSERT_TRUE(evolution.waitFor(gameUnderWay(" game 2 started: ")));
    }
    expectReadBackWhole(EVOLUTION_FILE, 2);
    const std::string log = read(EVOLUTION_FILE);
    EXPECT_NE(log.find("\n\n[Event \"Tarnis Test\"]\n[Site \"Home\"]\n"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
