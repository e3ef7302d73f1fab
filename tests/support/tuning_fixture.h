#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "weights/population.h"

namespace tarn::test {

// 21 May 2007, 13:45:09 UTC.
inline constexpr std::time_t FIXED_TIME = 1179755109;

// A fresh directory for the tools' files, removed afterwards; local time is UTC.
class TuningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        char pattern[] = "/tmp/tarn-tuning-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::filesystem::path path(const char* name) const { return directory / name; }
    bool exists(const char* name) const { return std::filesystem::exists(path(name)); }

    std::string read(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void write(const char* name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::filesystem::path directory;
    std::ostringstream console;
    std::ostringstream warnings;
};

// One game record of a PGN log: its Result tag, its moves and the result
// token that ends them (empty when missing).
struct PgnRecord {
    std::string resultTag;
    std::vector<std::string> moves;
    std::string marker;
};

inline bool isResultToken(const std::string& word) {
    return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

// The records of a PGN log, each from its Event tag; move numbers are
// skipped, and what follows a record's result token (a summary) is not read.
inline std::vector<PgnRecord> pgnRecords(const std::string& text) {
    std::vector<PgnRecord> records;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("[Event ", 0) == 0) {
            records.emplace_back();
            continue;
        }
        if (records.empty() || !records.back().marker.empty()) continue;
        PgnRecord& record = records.back();
        if (line.rfind("[Result \"", 0) == 0) {
            record.resultTag = line.substr(9, line.find('"', 9) - 9);
            continue;
        }
        if (line.rfind("[", 0) == 0) continue;
        std::istringstream words(line);
        for (std::string word; words >> word && record.marker.empty();) {
            if (isResultToken(word)) {
                record.marker = word;
            } else if (word.back() != '.') {
                record.moves.push_back(word);
            }
        }
    }
    return records;
}

// How often the part stands in the text.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A population whose member m holds, at every weight, its range's lowest value
// plus m (so members differ and every weight has a spread).
inline Population spreadPopulation() {
    Population population;
    for (int m = 0; m < POPULATION_SIZE; ++m) {
        for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
            population[static_cast<std::size_t>(m)].setParameter(p, parameterRange(p).lowest + m);
        }
    }
    return population;
}

// The weights with these 35 values, in index order.
inline EvaluationParameters weightsOf(const std::array<int, PARAMETER_COUNT>& values) {
    EvaluationParameters weights;
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) weights.setParameter(p, values[p]);
    return weights;
}

}  // namespace tarn::test
