/*
 * Tests the evolution of a population of weight vectors, from single mutations up to whole
 * generations played as games. The lower tests reseed the random generator and replay its draws,
 * so mutate and replaceMembers must consume them in exactly the expected order. The upper tests
 * write a members file with a resume index, run EnginePair::evolve and compare the files, the
 * console text and the warnings it leaves. A generation pairs positions from the resume index up
 * to 48 with a later one, then reverses the population and saves it with index 0.
 */
#include "evolution/evolution.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/random.h"
#include "evolution/engine_pair.h"
#include "evolution/tool_fixture.h"
#include "games/calendar_time.h"
#include "games/console_record.h"

namespace tarn::test {
namespace {

using EvolutionTest = ToolTest;

// A population of 50 copies of one non-default vector.
Population equalPopulation() {
    // Odd weights are set to -33 and even ones to 0, except weight 2 at 77, so weights differ
    // within a member but not between members.
    EvaluationParameters member;
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) member.setParameter(p, p % 2 ? -33 : 0);
    member.setParameter(2, 77);
    Population population;
    population.fill(member);
    return population;
}

// Mutation offsets are scaled by the spread of each weight across the population. Equal members
// have no spread, so even a factor of 100 must change nothing.
TEST_F(EvolutionTest, EqualMembersNeverChange) {
    const Population equal = equalPopulation();
    for (const double factor : {2.0, 1.0, 0.5, 0.2, 100.0}) {
        EXPECT_EQ(mutate(equal[0], equal, factor), equal[0]) << factor;
    }
    // Covers all five match results at both ends of the population; the same copy takes both
    // replacements, so the second would also expose damage done by the first.
    for (int d = -2; d <= 2; ++d) {
        Population population = equal;
        replaceMembers(population, 48, 49, d);
        replaceMembers(population, 0, 1, d);
        EXPECT_EQ(population, equal) << d;
    }
}

TEST_F(EvolutionTest, MutateDrawsOncePerWeightWithinHalfTheScaledSpread) {
    const Population population = spreadPopulation();
    // The deviation of weight 0 serves for every weight below, so spreadPopulation must spread
    // them all equally.
    const double spread = weightStatistics(population, 0).deviation;
    for (const double factor : {2.0, 0.2}) {
        seedRandom(99);
        const EvaluationParameters child = mutate(population[10], population, factor);
        // 35 draws, and then the sequence goes on where they left it.
        seedRandom(99);
        // Replays the draws mutate has just used, one for each weight in index order; the draw
        // after them is kept to show that mutate took no more and no fewer.
        int u[PARAMETER_COUNT];
        for (int& draw : u) draw = nextRandom();
        const int following = nextRandom();
        seedRandom(99);
        mutate(population[10], population, factor);
        EXPECT_EQ(nextRandom(), following);
        for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
            // The constant is 1/32767, so a draw of 0 gives -0.5 and one of 32767 gives +0.5. With
            // factor 2.0 the offset stays within one spread either way, with 0.2 within a tenth of
            // it.
            const double offset = spread * factor * (u[p] * 3.051850947599719e-05 - 0.5);
            EvaluationParameters expected;
            // Going through setParameter gives the expected value the same conversion to a stored
            // weight as the child's.
            expected.setParameter(p, population[10].getParameter(p) + offset);
            EXPECT_EQ(child.getParameter(p), expected.getParameter(p)) << factor << " " << p;
            // The extra 0.5 allows for rounding to a whole weight.
            EXPECT_LE(std::abs(child.getParameter(p) - population[10].getParameter(p)),
                      spread * factor / 2 + 0.5);
        }
    }
}

TEST_F(EvolutionTest, ReplacementFollowsTheMatchResult) {
    // Which place each step refills, from which parent (A at i, B at k) and how strongly.
    struct Step {
        bool atK;
        bool fromA;
        double factor;
    };
    struct Case {
        int d;
        std::vector<Step> steps;
    };
    // A positive d favours A: at 2 only B's place is refilled, from A. At 1 A's own place is then
    // refilled too, with a small mutation. Negative values mirror this, and 0 mutates each in its
    // own place.
    const std::vector<Case> cases = {
        {2, {{true, true, 2.0}}},
        {1, {{true, true, 1.0}, {false, true, 0.2}}},
        {0, {{false, true, 0.5}, {true, false, 0.5}}},
        {-1, {{false, false, 1.0}, {true, false, 0.2}}},
        {-2, {{false, false, 2.0}}},
    };
    const int i = 7, k = 31;
    for (const Case& c : cases) {
        Population expected = spreadPopulation();
        // The parents are copied before any place is overwritten.
        const EvaluationParameters a = expected[i], b = expected[k];
        seedRandom(5);
        for (const Step& step : c.steps) {
            // Order matters: the second step continues the random sequence and measures the spread
            // of a population that already holds the first child.
            expected[step.atK ? k : i] = mutate(step.fromA ? a : b, expected, step.factor);
        }
        Population population = spreadPopulation();
        seedRandom(5);
        replaceMembers(population, i, k, c.d);
        EXPECT_EQ(population, expected) << c.d;
        for (int m = 0; m < POPULATION_SIZE; ++m) {
            if (m != i && m != k) {
                EXPECT_EQ(population[m], spreadPopulation()[m]);
            }
        }
    }
}

// Position 48 has only 49 after it, so that choice is forced. From position 0 there are 49
// candidates, and an even choice would give each about 1000 of the 49000 draws, too few for the
// lower bound of 1700.
TEST_F(EvolutionTest, OpponentLiesAfterTheFirstSeatWithTheNextTwiceAsLikely) {
    seedRandom(3);
    for (int draw = 0; draw < 200; ++draw) EXPECT_EQ(chooseOpponent(48), 49);
    int counts[POPULATION_SIZE] = {};
    for (int draw = 0; draw < 49000; ++draw) {
        const int k = chooseOpponent(0);
        // Asserted before the count, since k indexes the array.
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 49);
        ++counts[k];
    }
    // Expected 2000 for position 1 and 1000 for each other.
    EXPECT_GT(counts[1], 1700);
    for (int k = 2; k < POPULATION_SIZE; ++k) EXPECT_LT(counts[k], 1300) << k;
}

TEST_F(EvolutionTest, ZeroGenerationsWithoutFileCreateAndReportTheFirstPopulation) {
    for (const int n : {0, -4}) {
        // Both files go before each pass, or the second would find the population of the first and
        // create nothing.
        std::filesystem::remove(path(MEMBERS_FILE));
        std::filesystem::remove(path(STATISTICS_FILE));
        EnginePair(options()).evolve(n);

        const std::vector<std::string> lines = linesOf(read(MEMBERS_FILE));
        ASSERT_EQ(lines.size(), 1802u);
        // The first line holds the resume index, which readMembers returns.
        EXPECT_EQ(lines[0], "0");
        Population population;
        ASSERT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
        // The last member keeps the default weights; only the 49 before it are drawn.
        EXPECT_EQ(population[49], EvaluationParameters{});
        // Member by member, weight by weight, each drawn over its range.
        seedRandom(1234);
        for (int m = 0; m < 49; ++m) {
            for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
                // Both ends are included: weight 2 is drawn from 0 to 200, weight 5 from 0 to 100
                // and weight 12 from -100 to 0.
                const int lo = p <= 1 || p == 12 || p >= 15 ? -100 : 0;
                const int hi = p == 2 || p == 3 ? 200 : (lo == 0 ? 100 : 0);
                EXPECT_EQ(population[m].getParameter(p), lo + nextRandom() % (hi - lo + 1));
            }
        }
        EXPECT_EQ(read(STATISTICS_FILE), statisticsText(population));
        EXPECT_FALSE(exists(EVOLUTION_FILE));
        EXPECT_EQ(console.str(), "");
    }
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(EvolutionTest, ZeroGenerationsWithFileChangeNothing) {
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 12, warnings);
    const std::string before = read(MEMBERS_FILE);
    EnginePair(options()).evolve(0);
    EXPECT_EQ(read(MEMBERS_FILE), before);
    EXPECT_FALSE(exists(STATISTICS_FILE));
}

// The last match belongs to position 48, so from 49 on no game is left and the generation closes
// at once. The largest int shows that the index may not be overflowed on the way.
TEST_F(EvolutionTest, ResumeIndexBeyondTheLastMatchReversesAtOnce) {
    for (const int resumeIndex : {49, 50, 2147483647}) {
        std::filesystem::remove(path(STATISTICS_FILE));
        writeMembers(path(MEMBERS_FILE), spreadPopulation(), resumeIndex, warnings);
        EnginePair(options()).evolve(1);

        Population reversed = spreadPopulation();
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(read(MEMBERS_FILE), membersText(reversed, 0));
        EXPECT_EQ(read(STATISTICS_FILE), statisticsText(reversed));
        EXPECT_FALSE(exists(EVOLUTION_FILE));
        EXPECT_EQ(console.str(), "");
    }
}

// The last match of a generation: position 48 always meets 49, then the
// population is reversed, saved for the next generation and reported.
TEST_F(EvolutionTest, LastMatchPlaysTwoGamesThenReversesWritesAndReports) {
    // Starting at 48 leaves a single pairing, played twice with colours swapped. Member names
    // count from 1, so positions 48 and 49 appear as Member 49 and Member 50.
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);
    EnginePair tool(options());
    tool.evolve(1);
    EXPECT_EQ(tool.gameCount, 2);

    const std::vector<std::string> lines = linesOf(console.str());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "21/05/2007 13:45:09 game 1 started: Member 49 vs. Member 50");
    // Searched for rather than indexed, because the output of the first game comes before it.
    const auto second = std::find(lines.begin(), lines.end(),
                                  "21/05/2007 13:45:09 game 2 started: Member 50 vs. Member 49");
    EXPECT_NE(second, lines.end());
    // A dot per white move, on the line after the game's first line.
    EXPECT_FALSE(lines[2].empty());
    EXPECT_EQ(lines[2].find_first_not_of('.'), std::string::npos) << lines[2];

    const std::string pgn = read(EVOLUTION_FILE);
    // Finding the text at offset 0 makes this a test of how the log begins.
    EXPECT_EQ(pgn.rfind("[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n"
                        "[Round \"1\"]\n[White \"Member 49\"]\n[Black \"Member 50\"]\n",
                        0),
              0u);
    EXPECT_NE(pgn.find("\n\n[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n"
                       "[Round \"2\"]\n[White \"Member 50\"]\n[Black \"Member 49\"]\n"),
              std::string::npos);
    EXPECT_EQ(pgn.substr(pgn.size() - 2, 2), "\n\n");
    // Both records end with their result; member 49 plays white in the first.
    const std::vector<PgnRecord> records = pgnRecords(pgn);
    ASSERT_EQ(records.size(), 2u);
    for (const PgnRecord& record : records) EXPECT_EQ(record.marker, record.resultTag);
    const auto wins = [&](const char* member) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), member));
    };
    // Member 49 has White in the first game and Black in the second, so 1-0 and then 0-1 are both
    // its wins. A draw must add no line for either member.
    EXPECT_EQ((records[0].marker == "1-0") + (records[1].marker == "0-1"), wins("Member 49 wins"));
    EXPECT_EQ((records[0].marker == "0-1") + (records[1].marker == "1-0"), wins("Member 50 wins"));

    // The two players may have been replaced by mutated children, so the statistics are compared
    // with the population read back, and only the other 48 members with the fixture.
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
    EXPECT_EQ(read(STATISTICS_FILE), statisticsText(population));
    // Reversed: the untouched positions 0..47 now stand at 49..2.
    for (int m = 0; m < 48; ++m) EXPECT_EQ(population[49 - m], spreadPopulation()[m]);

    // The log grows across runs.
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);
    EnginePair(options()).evolve(1);
    // The first run's log must survive unchanged as the beginning of the longer one.
    EXPECT_EQ(read(EVOLUTION_FILE).rfind(pgn, 0), 0u);
    EXPECT_GT(read(EVOLUTION_FILE).size(), pgn.size());
}

// A run killed inside a match leaves its last record without a line end.
TEST_F(EvolutionTest, RecordsAfterAnInterruptedLogStartOnAFreshLine) {
    const std::string earlier = consoleRecordText(localTime(FIXED_TIME), 1, "Member 1", "Member 2",
                                                  PlayedGame{{"e2e4", "e7e5"}, "0-1", "", {}});
    // The log ends once straight after the result and once with its blank line. Both must lead to
    // the same text, so the separator is added only where it is missing.
    for (const std::string& separator : {std::string(), std::string("\n\n")}) {
        write(EVOLUTION_FILE, earlier + separator);
        writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);
        EnginePair(options()).evolve(1);
        EXPECT_EQ(read(EVOLUTION_FILE).rfind(earlier + "\n\n[Event \"Tarnis Test\"]\n", 0), 0u);
    }
}

TEST_F(EvolutionTest, UnwritableFilesWarnAndTheLearningGoesOn) {
    ToolOptions unwritable = options();
    unwritable.directory = directory / "missing";
    EnginePair(unwritable).evolve(0);
    const std::vector<std::string> lines = linesOf(warnings.str());
    // One warning for each file, members first; the evolve call itself still returns normally.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("members.txt"), std::string::npos);
    EXPECT_NE(lines[1].find(STATISTICS_FILE), std::string::npos);
    EXPECT_EQ(console.str(), "");
}

// Whole generations, played at depth 1: a negative resume index starts at the
// first match; a resume index of 30 starts with the match of position 30.
TEST_F(EvolutionTest, SlowGenerationFromItsResumeIndex) {
    struct Case {
        int resumeIndex;
        int firstMember;
        int games;
    };
    // From 30 the positions 30 to 48 play 19 matches, which makes 38 games; from -5 all 49
    // positions play, which makes 98.
    for (const Case c : {Case{30, 31, 38}, Case{-5, 1, 98}}) {
        // Both cases share the fixture's console, so the text of the first is cleared.
        console.str("");
        writeMembers(path(MEMBERS_FILE), spreadPopulation(), c.resumeIndex, warnings);
        EnginePair tool(options());
        tool.evolve(1);
        EXPECT_EQ(tool.gameCount, c.games);
        const std::string text = console.str();
        // Offset 20 is the leading line break plus the 19 characters of date and time, so this is
        // the first game announced.
        EXPECT_EQ(text.find(" game 1 started: Member " + std::to_string(c.firstMember) + " vs. "),
                  20u);
        for (int game = 1; game <= c.games; ++game) {
            EXPECT_NE(text.find(" game " + std::to_string(game) + " started: "), std::string::npos);
        }
        EXPECT_EQ(text.find(" game " + std::to_string(c.games + 1) + " "), std::string::npos);
        Population population;
        EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
        // Positions before the resume index played no match; reversed, they stand at the end.
        for (int m = 0; m < c.resumeIndex; ++m) {
            // Position 29, for example, ends up at 20. With the negative index the loop has no
            // passes, as every position played.
            EXPECT_EQ(population[49 - m], spreadPopulation()[m]) << m;
        }
    }
}

}  // namespace
}  // namespace tarn::test
