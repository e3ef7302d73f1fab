#include "workers/parallel_evolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/random.h"
#include "evolution/evolution.h"
#include "evolution/tool_fixture.h"
#include "workers/fake_transport.h"

namespace tarn::test {
namespace {

constexpr unsigned SEED = 2024;

// A scripted result for every match of the run, by its id: all five scores occur.
GameOutcome scripted(const WorkUnit& unit, int game) {
    const int pattern = static_cast<int>(unit.id % 5);
    const GameOutcome table[5][2] = {{GameOutcome::ENGINE1_WON, GameOutcome::ENGINE1_WON},
                                     {GameOutcome::ENGINE2_WON, GameOutcome::DRAW},
                                     {GameOutcome::DRAW, GameOutcome::UNFINISHED},
                                     {GameOutcome::ENGINE1_WON, GameOutcome::DRAW},
                                     {GameOutcome::ENGINE2_WON, GameOutcome::ENGINE2_WON}};
    return table[pattern][game];
}

int scoreOf(std::uint64_t id) {
    WorkUnit unit;
    unit.id = id;
    int d = 0;
    for (int game = 0; game < 2; ++game) {
        if (scripted(unit, game) == GameOutcome::ENGINE1_WON) ++d;
        if (scripted(unit, game) == GameOutcome::ENGINE2_WON) --d;
    }
    return d;
}

// The sequential algorithm with the tool's order of draws: the first
// population, then per generation every opponent and unit seed, then the
// mutations match by match. What each match saw, and where it left things.
struct Reference {
    struct Match {
        int i, k;
        EvaluationParameters a, b;
        Population after;
    };
    std::vector<Match> matches;
    Population final;
};

Reference sequential(int generations, int firstMatch, std::optional<Population> start) {
    Reference reference;
    seedRandom(SEED);
    Population population;
    if (start) {
        population = *start;
    } else {
        createFirstPopulation(population);
    }
    for (int generation = 0; generation < generations; ++generation) {
        std::vector<std::pair<int, int>> plan;
        for (int i = generation == 0 ? firstMatch : 0; i <= LAST_FIRST_SEAT; ++i) {
            plan.emplace_back(i, chooseOpponent(i));
            nextRandom();
            nextRandom();
        }
        for (const auto& [i, k] : plan) {
            Reference::Match match{i, k, population[i], population[k], {}};
            replaceMembers(population, i, k, scoreOf(reference.matches.size()));
            match.after = population;
            reference.matches.push_back(match);
        }
        std::reverse(population.begin(), population.end());
    }
    reference.final = population;
    return reference;
}

class ParallelEvolutionTest : public ToolTest {
  protected:
    // Runs the tool on four fake workers that always answer for the latest
    // match they hold first.
    void run(int generations) {
        FakeTransport transport(4);
        transport.onUnit = [&](const FakeTransport::Held& held) {
            answeredWhenSent[held.unit.id] = answered.size();
        };
        transport.onIdle = [&](FakeTransport& fake) {
            if (fake.held.empty()) return;
            const auto latest = std::max_element(
                fake.held.begin(), fake.held.end(),
                [](const auto& a, const auto& b) { return a.unit.id < b.unit.id; });
            if (dieAfterFirstGame.erase(latest->unit.id) == 1) {
                // Its worker plays the first game, reports it, and dies.
                const FakeTransport::Held victim = *latest;
                fake.report(victim.worker, GameStarted{victim.unit.id, 0, 0});
                fake.report(victim.worker,
                            GameFinished{victim.unit.id, 0, {GameOutcome::ENGINE2_WON, 0, "x"}});
                fake.events.push_back({victim.worker, true, {}});
                return;
            }
            if (fake.held.size() > 1) ++laterFirst;
            answered.push_back(latest->unit.id);
            checkpoints.push_back(linesOf(read(MEMBERS_FILE)).front());
            fake.finish(static_cast<std::size_t>(latest - fake.held.begin()), scripted);
        };
        {
            WorkerPool pool(transport, warnings, [&] { return transport.now; });
            ProgressLine progress(progressText, false);
            ToolOptions settings = options();
            settings.timePerMove = NO_TIME_LIMIT;
            settings.nodesPerMove = 5000;
            settings.seed = SEED;
            ParallelEvolution(pool, settings, progress).evolve(generations);
        }
        sent = transport.sent;
    }

    std::vector<FakeTransport::Held> sent;
    std::vector<std::uint64_t> answered;
    // How many results had arrived when each unit was sent, by unit.
    std::map<std::uint64_t, std::size_t> answeredWhenSent;
    std::vector<std::string> checkpoints;
    int laterFirst = 0;
    // Units whose first worker dies after reporting their first game.
    std::set<std::uint64_t> dieAfterFirstGame;
    std::ostringstream progressText;
};

TEST_F(ParallelEvolutionTest, ResultsApplyInMatchOrderWhateverOrderTheyArriveIn) {
    const Reference reference = sequential(2, 0, std::nullopt);
    run(2);
    ASSERT_EQ(sent.size(), reference.matches.size());
    // Later matches did finish first, many times.
    EXPECT_GT(laterFirst, 20);
    // Every unit was played with the members the sequential run gives it.
    for (const FakeTransport::Held& held : sent) {
        const Reference::Match& match = reference.matches[held.unit.id];
        EXPECT_EQ(held.unit.weights1, match.a) << held.unit.id;
        EXPECT_EQ(held.unit.weights2, match.b) << held.unit.id;
        EXPECT_EQ(held.unit.nodesPerMove, 5000);
        EXPECT_EQ(held.unit.games[0].whiteName, memberName(match.i));
        EXPECT_EQ(held.unit.games[1].whiteName, memberName(match.k));
    }
    // When a result arrived, the checkpoint named the first match not yet applied.
    for (std::size_t answer = 0; answer < answered.size(); ++answer) {
        std::uint64_t firstUnapplied = 0;
        while (std::count(answered.begin(), answered.begin() + static_cast<long>(answer),
                          firstUnapplied)) {
            ++firstUnapplied;
        }
        const auto& match = reference.matches[firstUnapplied];
        // Between generations the checkpoint is the reversed population's 0.
        const bool generationStart = firstUnapplied == 49;
        EXPECT_EQ(checkpoints[answer], generationStart ? "0" : std::to_string(match.i)) << answer;
    }
    Population written;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), written), 0);
    EXPECT_EQ(written, reference.final);
    // The PGN records in match order, two games a match.
    std::string expected;
    for (std::size_t id = 0; id < reference.matches.size(); ++id) {
        expected +=
            "record " + std::to_string(id) + "/0\n\nrecord " + std::to_string(id) + "/1\n\n";
    }
    EXPECT_EQ(read(EVOLUTION_FILE), expected);
    // The first population's report and one per generation.
    const std::vector<std::string> report = linesOf(read(STATISTICS_FILE));
    EXPECT_EQ(std::count_if(report.begin(), report.end(),
                            [](const std::string& line) { return line.starts_with("TOTAL"); }),
              3);
}

TEST_F(ParallelEvolutionTest, AMatchStartsOnceEveryEarlierMatchOfItsMembersIsApplied) {
    const Reference reference = sequential(1, 0, std::nullopt);
    run(1);
    int aheadOfOrder = 0;
    for (const FakeTransport::Held& held : sent) {
        const std::uint64_t id = held.unit.id;
        const std::size_t known = answeredWhenSent.at(id);
        const auto wasAnswered = [&](std::uint64_t match) {
            return std::find(answered.begin(), answered.begin() + static_cast<long>(known),
                             match) != answered.begin() + static_cast<long>(known);
        };
        if (id > 0 && !wasAnswered(id - 1)) ++aheadOfOrder;
        for (std::uint64_t earlier = 0; earlier < id; ++earlier) {
            const auto& a = reference.matches[earlier];
            const auto& b = reference.matches[id];
            if (a.i != b.i && a.i != b.k && a.k != b.i && a.k != b.k) continue;
            // Applied: it and every match before it had been answered.
            for (std::uint64_t before = 0; before <= earlier; ++before) {
                EXPECT_TRUE(wasAnswered(before)) << before << " before " << id;
            }
        }
    }
    // Matches did start while earlier ones were still being played.
    EXPECT_GT(aheadOfOrder, 10);
}

TEST_F(ParallelEvolutionTest, AResumedGenerationStartsAtTheCheckpointsMatch) {
    const Population start = spreadPopulation();
    writeMembers(path(MEMBERS_FILE), start, 30, warnings);
    const Reference reference = sequential(1, 30, start);
    run(1);
    ASSERT_EQ(sent.size(), 19u);
    EXPECT_EQ(sent.front().unit.games[0].whiteName, "Member 31");
    Population written;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), written), 0);
    EXPECT_EQ(written, reference.final);
    // Games are numbered as the sequential run numbers them.
    EXPECT_NE(console.str().find(" game 1 started: Member 31 vs. "), std::string::npos);
    EXPECT_NE(console.str().find(" game 38 started: "), std::string::npos);
    EXPECT_EQ(console.str().find(" game 39 started: "), std::string::npos);
}

TEST_F(ParallelEvolutionTest, AReplayedMatchCountsOnceAndLeavesTheSameResult) {
    const Reference reference = sequential(1, 0, std::nullopt);
    dieAfterFirstGame = {3, 20, 48};
    run(1);
    EXPECT_EQ(sent.size(), reference.matches.size() + 3);
    Population written;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), written), 0);
    EXPECT_EQ(written, reference.final);
    // The dead workers' first games are not in the log: the replays' are.
    EXPECT_EQ(read(EVOLUTION_FILE).find("x\n"), std::string::npos);
    const std::vector<std::string> progress = linesOf(progressText.str());
    EXPECT_EQ(progress.size(), 98u);
    EXPECT_TRUE(progress.back().starts_with("generation 1/1: games 98/98")) << progress.back();
    EXPECT_EQ(linesOf(warnings.str()).size(), 3u);
}

TEST_F(ParallelEvolutionTest, ZeroGenerationsOnlyCreateTheFirstPopulation) {
    run(0);
    EXPECT_TRUE(sent.empty());
    Population written;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), written), 0);
    EXPECT_EQ(written, sequential(0, 0, std::nullopt).final);
    EXPECT_FALSE(exists(EVOLUTION_FILE));
}

}  // namespace
}  // namespace tarn::test
