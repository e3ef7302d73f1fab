#include "weights/population.h"

#include <cctype>
#include <cmath>
#include <istream>
#include <optional>
#include <sstream>

#include "files/text_files.h"
#include "text/numbers.h"

namespace tarn {

namespace {

// The double nearest 1/50 and the double nearest 1/49.
constexpr double ONE_FIFTIETH = 0.02;
constexpr double ONE_FORTY_NINTH = 0.02040816326530612;

// The written file is about 6 KB; a hand-edited one with blank lines and
// comments fits in far less than this. A reader never takes in more.
constexpr std::size_t MEMBERS_FILE_LIMIT = 1 << 20;

// The decimal integer at the start of a line, as atoi reads it (leading blanks and
// a sign allowed, 0 when there is no number), saturating instead of overflowing.
int lineNumber(const std::string& line) {
    std::size_t position = 0;
    return leadingInteger(line, position).value_or(0);
}

}  // namespace

WeightStatistics weightStatistics(const Population& population, int index) {
    const auto p = static_cast<std::uint32_t>(index);
    double sum = 0.0;
    for (const EvaluationParameters& member : population) sum += member.getParameter(p);
    const double mean = sum * ONE_FIFTIETH;
    double squares = 0.0;
    for (const EvaluationParameters& member : population) {
        const double difference = member.getParameter(p) - mean;
        squares += difference * difference;
    }
    return {mean, std::sqrt(squares * ONE_FORTY_NINTH)};
}

EvaluationParameters averageOf(const Population& population) {
    EvaluationParameters average;
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        average.setParameter(static_cast<std::uint32_t>(p), weightStatistics(population, p).mean);
    }
    return average;
}

std::string membersText(const Population& population, int resumeIndex) {
    std::ostringstream text;
    text << resumeIndex << "\n\n";
    for (const EvaluationParameters& member : population) {
        for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) text << member.getParameter(p) << '\n';
        text << '\n';
    }
    return text.str();
}

void writeMembers(const std::filesystem::path& path, const Population& population, int resumeIndex,
                  std::ostream& warnings) {
    replaceFile(path, membersText(population, resumeIndex), warnings);
}

namespace {

// readMembers, with the count of whole members it read.
int readMembers(std::istream& in, Population& population, int& wholeMembers) {
    int result = -1;
    bool firstRead = false;
    int member = 0;
    std::uint32_t index = 0;
    std::string line;
    while (std::getline(in, line)) {
        // A file saved with CR LF line ends reads as one saved with LF, and one
        // that an editor opened with a byte-order mark as one without.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!firstRead) dropByteOrderMark(line);
        if (line.empty()) continue;
        const int number = lineNumber(line);
        if (!firstRead) {
            result = number;
            firstRead = true;
            continue;
        }
        population[static_cast<std::size_t>(member)].setParameter(index,
                                                                  static_cast<double>(number));
        if (++index == PARAMETER_COUNT) {
            index = 0;
            wholeMembers = ++member;
            if (member == POPULATION_SIZE) return result;
        }
    }
    return -1;
}

// Whether a file (of any kind) stands at the path, and holds anything.
bool holdsAnything(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::exists(status)) return false;
    if (!std::filesystem::is_regular_file(status)) return true;
    return std::filesystem::file_size(path, error) > 0 || error;
}

}  // namespace

int readMembers(std::istream& in, Population& population) {
    int wholeMembers = 0;
    return readMembers(in, population, wholeMembers);
}

std::optional<std::string> partialPopulationWarning(const std::filesystem::path& path) {
    if (!holdsAnything(path)) return std::nullopt;
    // Read as readMembers reads it: what it takes in decides the average.
    const std::optional<std::string> text = readRegularFile(path, MEMBERS_FILE_LIMIT);
    int wholeMembers = 0;
    if (text) {
        std::istringstream in(*text);
        Population population;
        readMembers(in, population, wholeMembers);
        if (wholeMembers == POPULATION_SIZE) return std::nullopt;
    }
    return "warning: " + path.string() + " holds no whole population (" +
           std::to_string(wholeMembers) + " of " + std::to_string(POPULATION_SIZE) +
           " members): its average is taken with default weights for the rest";
}

void keepDamagedMembers(const std::filesystem::path& path, std::ostream& warnings) {
    std::error_code error;
    if (!holdsAnything(path) || !std::filesystem::is_regular_file(path, error)) return;
    if (const auto kept = keepAside(path, ".damaged")) {
        warnings << "warning: " << path.string() << " held no whole population: kept as "
                 << kept->string() << ", a new population starts" << std::endl;
    } else {
        warnings << "warning: " << path.string()
                 << " held no whole population and could not be kept aside" << std::endl;
    }
}

int readMembers(const std::filesystem::path& path, Population& population) {
    const std::optional<std::string> text = readRegularFile(path, MEMBERS_FILE_LIMIT);
    if (!text) return -1;
    std::istringstream in(*text);
    return readMembers(in, population);
}

std::string statisticsText(const Population& population) {
    std::ostringstream text;
    double total = 0.0;
    const EvaluationParameters defaults;
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        const WeightStatistics statistics = weightStatistics(population, p);
        text << p + 1 << ": default=" << defaults.getParameter(static_cast<std::uint32_t>(p))
             << ", av=" << statistics.mean << ", sd=" << statistics.deviation << '\n';
        total += statistics.deviation;
    }
    text << "\nTOTAL DESVIATION=" << total << "\n\n\n";
    return text.str();
}

void writeStatistics(const std::filesystem::path& path, const Population& population,
                     std::ostream& warnings) {
    appendToFile(path, statisticsText(population), warnings);
}

}  // namespace tarn
