#pragma once

#include "tuning/population.h"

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

}  // namespace tarn
