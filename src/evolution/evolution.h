#pragma once

#include <ctime>
#include <string>

#include "games/game_outcome.h"
#include "weights/population.h"

namespace tarn {

// lo + (a fresh random number modulo (hi - lo + 1)); both bounds included.
int randomInRange(int lo, int hi);

// A child of parent: each weight moved uniformly within +-factor/2 of the
// population's standard deviation of that weight (one random draw per weight).
EvaluationParameters mutate(const EvaluationParameters& parent, const Population& population,
                            double factor);

// Positions 0 to 48 drawn at random within each weight's range, position 49 the defaults.
void createFirstPopulation(Population& population);

// The opponent of position i (0..48): i + 1 to 49, i + 1 twice as likely.
int chooseOpponent(int i);

// Refills places after the match of i against k, by d = A's wins - B's wins.
void replaceMembers(Population& population, int i, int k, int d);

// The last position that takes the first seat of a match.
inline constexpr int LAST_FIRST_SEAT = POPULATION_SIZE - 2;

// "Member " and the member number of a position.
std::string memberName(int position);

// Where the first generation of this run starts, from the population file's
// first number: 0 for a hand-edited negative value, which no writer produces.
int firstMatchOf(int resumeIndex);

// The console line that opens a game of a match, with its line ends.
std::string gameStartedText(const std::tm& started, int gameCount, const std::string& white,
                            const std::string& black);

// The console line that names the winner of a game of the match of i against
// k, or "Draw"; empty for an unfinished game.
std::string matchOutcomeText(GameOutcome outcome, int i, int k);

}  // namespace tarn
