/*
 * Tunes evaluation weights by playing two-game matches between members of a population and
 * breeding from the results. evolve loads or creates the population, then walks the first seats 0
 * to 48: chooseOpponent picks a partner at a higher position, playMatch plays both colours, and
 * replaceMembers overwrites one or both places with mutated copies. The population is written with
 * the index of the coming match before each one, so a stopped run resumes there. Every draw comes
 * from the one generator that evolve seeds first, so the order of draws shapes the outcome.
 */
#include "evolution/evolution.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "board/random.h"
#include "evolution/engine_pair.h"
#include "files/text_files.h"
#include "games/calendar_time.h"
#include "games/console_record.h"

namespace tarn {

namespace {

// The double nearest 1/32767.
inline constexpr double ONE_OVER_RANDOM_MAX = 3.051850947599719e-05;

}  // namespace

// Positions count from 0 but shown numbers from 1: position 49 prints as "Member 50".
std::string memberName(int position) {
    return "Member " + std::to_string(position + 1);
}

int firstMatchOf(int resumeIndex) {
    return resumeIndex < 0 ? 0 : resumeIndex;
}

std::string gameStartedText(const std::tm& started, int gameCount, const std::string& white,
                            const std::string& black) {
    std::ostringstream text;
    text << '\n'
         << formatTime(started, "%d/%m/%Y %H:%M:%S") << " game " << gameCount
         << " started: " << white << " vs. " << black << '\n';
    return text.str();
}

std::string matchOutcomeText(GameOutcome outcome, int i, int k) {
    switch (outcome) {
        case GameOutcome::ENGINE1_WON:
            return '\n' + memberName(i) + " wins\n";
        case GameOutcome::ENGINE2_WON:
            return '\n' + memberName(k) + " wins\n";
        case GameOutcome::DRAW:
            return "\nDraw\n";
        case GameOutcome::UNFINISHED:
            return "";
    }
    return "";
}

int randomInRange(int lo, int hi) {
    // Needs hi >= lo. With lo = -5 and hi = 5 the modulus is 11, so a draw of 24 leaves 2 and
    // gives -3.
    return lo + nextRandom() % (hi - lo + 1);
}

EvaluationParameters mutate(const EvaluationParameters& parent, const Population& population,
                            double factor) {
    // Only the first PARAMETER_COUNT values are overwritten below; anything beyond them keeps its
    // default instead of following the parent.
    EvaluationParameters child;
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        const auto index = static_cast<std::uint32_t>(p);
        const double spread = weightStatistics(population, p).deviation;
        const double u = nextRandom() * ONE_OVER_RANDOM_MAX;
        // Subtracting 0.5 centres the shift on zero: deviation 8 with factor 2.0 moves a weight by
        // at most 8 either way. A weight that all members share has deviation 0 and gets no shift.
        child.setParameter(index, parent.getParameter(index) + (spread * factor) * (u - 0.5));
    }
    return child;
}

void createFirstPopulation(Population& population) {
    population[POPULATION_SIZE - 1] = EvaluationParameters{};
    for (int position = 0; position < POPULATION_SIZE - 1; ++position) {
        for (int p = 0; p < PARAMETER_COUNT; ++p) {
            const auto index = static_cast<std::uint32_t>(p);
            const ParameterRange range = parameterRange(index);
            population[static_cast<std::size_t>(position)].setParameter(
                index, randomInRange(range.lowest, range.highest));
        }
    }
}

int chooseOpponent(int i) {
    // r runs from 0 to 49 - i, and both 0 and 1 lead to i + 1. For i = 48 both possible draws give
    // 49, so the opponent stays inside the population.
    const int r = nextRandom() % (POPULATION_SIZE - i);
    return r >= 1 ? i + r : i + 1;
}

void replaceMembers(Population& population, int i, int k, int d) {
    // Parents are copies: the second call of a step still sees the parent the
    // step started with, and the population as the first call left it.
    const EvaluationParameters a = population[static_cast<std::size_t>(i)];
    const EvaluationParameters b = population[static_cast<std::size_t>(k)];
    auto at = [&](int position) -> EvaluationParameters& {
        return population[static_cast<std::size_t>(position)];
    };
    // Two games keep d between -2 and 2. A 2-0 winner stays unchanged and the loser's place gets a
    // widely mutated child of it; after a narrow win the winner's own place is also nudged, by
    // factor 0.2. On a level match each member is replaced by its own child.
    switch (d) {
        case 2:
            at(k) = mutate(a, population, 2.0);
            break;
        case 1:
            at(k) = mutate(a, population, 1.0);
            at(i) = mutate(a, population, 0.2);
            break;
        case 0:
            at(i) = mutate(a, population, 0.5);
            at(k) = mutate(b, population, 0.5);
            break;
        case -1:
            at(i) = mutate(b, population, 1.0);
            at(k) = mutate(b, population, 0.2);
            break;
        case -2:
            at(i) = mutate(b, population, 2.0);
            break;
        default:
            break;
    }
}

void EnginePair::playMatch(Population& population, int i, int k) {
    engine1 = createEngineWithParameters(population[static_cast<std::size_t>(i)]);
    engine2 = createEngineWithParameters(population[static_cast<std::size_t>(k)]);
    engine1Wins = 0;
    engine2Wins = 0;
    const int timePerMove = options_.timePerMove.value_or(EVOLUTION_TIME_PER_MOVE);
    // A run killed inside a match left its last record without line ends.
    const bool freshLineNeeded = endsMidLine(file(EVOLUTION_FILE));
    std::ofstream pgn = openLog(file(EVOLUTION_FILE), std::ios::app, warnings());
    if (freshLineNeeded) pgn << "\n\n";
    for (int round = 1; round <= 2; ++round) {
        const bool engine1White = round == 1;
        const std::tm started = localTime(options_.clock());
        ++gameCount;
        newGame(*engine1, false);
        newGame(*engine2, false);
        const int white = engine1White ? i : k;
        const int black = engine1White ? k : i;
        out() << gameStartedText(started, gameCount, memberName(white), memberName(black))
              << std::flush;
        // The record is written whole once the game is over, when its result is known.
        const PlayedGame played = playGame(engine1White, timePerMove);
        const GameOutcome outcome = outcomeOf(played.result, engine1White);
        if (round == 2) pgn << "\n\n";
        pgn << consoleRecordText(started, round, memberName(white), memberName(black), played)
            << std::flush;
        out() << matchOutcomeText(outcome, i, k) << std::flush;
    }
    pgn << "\n\n";
    closeLog(pgn, file(EVOLUTION_FILE), warnings());
    engine1.reset();
    engine2.reset();
    // playGame has raised the counters since they were zeroed above: a win and a draw give 1, one
    // win each gives 0.
    replaceMembers(population, i, k, engine1Wins - engine2Wins);
}

void EnginePair::evolve(int n) {
    gameCount = 0;
    seedRandom(options_.seed.value_or(static_cast<unsigned>(options_.clock())));
    Population population;
    int resumeIndex = readMembers(file(MEMBERS_FILE), population);
    // Only -1 starts a new population; other negative indexes keep the members read and become 0
    // in firstMatchOf.
    if (resumeIndex == -1) {
        keepDamagedMembers(file(MEMBERS_FILE), warnings());
        createFirstPopulation(population);
        writeMembers(file(MEMBERS_FILE), population, 0, warnings());
        writeStatistics(file(STATISTICS_FILE), population, warnings());
        resumeIndex = 0;
    }
    // A negative count runs no generation, like 0.
    for (int generation = 1; generation <= n; ++generation) {
        for (int i = firstMatchOf(resumeIndex); i <= LAST_FIRST_SEAT; ++i) {
            // Written before the match, so a run stopped during it repeats match i with the same
            // members, though the opponent is drawn afresh.
            writeMembers(file(MEMBERS_FILE), population, i, warnings());
            playMatch(population, i, chooseOpponent(i));
        }
        // Opponents sit above the first seat, so reversing lets the last places open the next
        // generation. The new order is saved together with index 0, since the old index no longer
        // fits it.
        std::reverse(population.begin(), population.end());
        writeMembers(file(MEMBERS_FILE), population, 0, warnings());
        writeStatistics(file(STATISTICS_FILE), population, warnings());
        resumeIndex = 0;
        if (generation == n) break;  // no increment past the largest int
    }
}

}  // namespace tarn
