#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/search_constants.h"

namespace tarn {

// The gains of a run: a_k = a / (A + k + 1)^alpha, c_k = c / (k + 1)^gamma, with
// c_k in steps of each constant and a_k in steps per game point of difference.
// The defaults suit some hundreds of iterations, a few thousand games.
struct SpsaGains {
    double a = 1.0;
    double c = 1.5;
    double stability = 50.0;
    double alpha = 0.602;
    double gamma = 0.101;

    double aAt(int iteration) const;
    double cAt(int iteration) const;
};

// Where a run stands after `iteration` iterations: the values tried around, in
// the table's units (not yet rounded), and each iteration's values in turn.
struct SpsaState {
    int iteration = 0;
    long long games = 0;
    std::vector<double> theta;
    // theta before the first iteration, then after each.
    std::vector<std::vector<double>> path;

    friend bool operator==(const SpsaState&, const SpsaState&) = default;
};

// The table's defaults, before any iteration.
SpsaState startingSpsaState();

// The two sides an iteration plays: theta plus and minus c_k times each constant's
// step, signs drawn from the seed and the iteration alone, each side kept inside
// the ranges and rounded to whole values.
struct SpsaPerturbation {
    std::vector<int> signs;
    double c = 0.0;
    SearchConstants plus;
    SearchConstants minus;
};
SpsaPerturbation spsaPerturbation(const SpsaGains& gains, const SpsaState& state,
                                  std::uint32_t seed);

// One iteration's end: `difference` is the plus side's points less the minus
// side's over its `games` games; theta moves by a_k times it over the perturbation
// of each constant, and stays inside the ranges.
void applySpsaResult(const SpsaGains& gains, const SpsaPerturbation& perturbation,
                     double difference, int games, SpsaState& state);

// theta inside the ranges, rounded: the constants a run has found.
SearchConstants roundedConstants(const std::vector<double>& theta);

// A checkpoint: the run's arguments, then the state, every number as it was.
std::string spsaCheckpointText(const std::vector<std::string>& arguments, const SpsaState& state);
std::optional<std::string> readSpsaCheckpoint(const std::string& text,
                                              std::vector<std::string>& arguments,
                                              SpsaState& state);

// What paths.txt holds: each constant's name and its value after each iteration,
// with the games played by then.
struct SpsaPaths {
    std::vector<std::string> names;
    std::vector<long long> games;
    // A row per line of the file, a value per name.
    std::vector<std::vector<double>> values;
};
std::optional<std::string> readSpsaPaths(const std::string& text, SpsaPaths& paths);

// paths.txt: a header of the constants' names, then "ITERATION GAMES VALUE..." a line.
std::string spsaPathsText(const SpsaState& state, int pairGames);

}  // namespace tarn
