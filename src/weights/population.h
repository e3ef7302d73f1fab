#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "eval/evaluation_parameters.h"

namespace tarn {

inline constexpr int POPULATION_SIZE = 50;

// The names the population file and the statistics report go by in a tool's directory.
inline constexpr const char* MEMBERS_FILE = "members.txt";
inline constexpr const char* STATISTICS_FILE = "average_and_desviation.txt";

// The evolution's members in order, positions 0 to 49.
using Population = std::array<EvaluationParameters, POPULATION_SIZE>;

// The mean and the sample standard deviation (divisor 49) of one weight over
// the population, summed in member order as the report and mutate need them.
struct WeightStatistics {
    double mean;
    double deviation;
};
WeightStatistics weightStatistics(const Population& population, int index);

// The population's mean weights, rounded and clamped by setParameter.
EvaluationParameters averageOf(const Population& population);

// The population file's text: resumeIndex, an empty line, then 35 weights and
// an empty line per member (1802 lines).
std::string membersText(const Population& population, int resumeIndex);

// Replaces the population file with the population and resumeIndex.
void writeMembers(const std::filesystem::path& path, const Population& population, int resumeIndex,
                  std::ostream& warnings);

// Loads weights from the population file into the population and returns its
// first number, or -1 when the file is missing, is no regular file or holds
// fewer than 50 members. A leading UTF-8 byte-order mark is skipped.
int readMembers(const std::filesystem::path& path, Population& population);
int readMembers(std::istream& in, Population& population);

// For a file that holds no whole population but is there: the warning line that
// the average of what it holds (the whole members and defaults for the rest)
// stands for it; none for a whole population or no file at all.
std::optional<std::string> partialPopulationWarning(const std::filesystem::path& path);

// Before a new population replaces a file that holds none: a file that held
// anything (cut short, too large, unreadable) is kept aside as
// members.txt.damaged (.damaged.2 and on, never over an earlier one), and one
// warning line says so.
void keepDamagedMembers(const std::filesystem::path& path, std::ostream& warnings);

// One statistics report: a line per weight, the total and the empty lines.
std::string statisticsText(const Population& population);

// Appends one statistics report to the report file.
void writeStatistics(const std::filesystem::path& path, const Population& population,
                     std::ostream& warnings);

}  // namespace tarn
