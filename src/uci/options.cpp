#include "uci/options.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <vector>

#include "engine/engine.h"
#include "search/hash_table.h"
#include "tablebases/tablebases.h"
#include "text/numbers.h"
#include "text/words.h"
#include "uci/weights_option.h"

namespace tarn {

namespace {

// Option names are not case-sensitive.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A spin value within its bounds, or the problem.
std::optional<std::string> readSpin(std::string_view name, const std::string& value,
                                    std::int64_t lowest, std::int64_t highest,
                                    std::int64_t& target) {
    const std::optional<std::int64_t> number = readNumber<std::int64_t>(value);
    if (!number || *number < lowest || *number > highest)
        return std::string(name) + " must be a number from " + std::to_string(lowest) + " to " +
               std::to_string(highest) + ", not '" + value + "'";
    target = *number;
    return std::nullopt;
}

std::optional<std::string> setHash(UciOptions& options, Engine& engine, const std::string& value) {
    std::int64_t megabytes = 0;
    if (auto error = readSpin("Hash", value, 1, MAX_HASH_MB, megabytes)) return error;
    try {
        // Built before the old table goes, which stays when there is no room.
        engine.resizeHash(hashEntriesFor(megabytes));
    } catch (const std::bad_alloc&) {
        return "not enough memory for a hash table of " + value + " MB";
    }
    options.hashMegabytes = megabytes;
    return std::nullopt;
}

std::optional<std::string> readCheck(std::string_view name, const std::string& value,
                                     bool& target) {
    if (sameName(value, "true")) {
        target = true;
    } else if (sameName(value, "false")) {
        target = false;
    } else {
        return std::string(name) + " must be true or false, not '" + value + "'";
    }
    return std::nullopt;
}

// The two searches keep mate scores differently in the table they share: a change
// of search starts from an empty one.
std::optional<std::string> setClassicSearch(UciOptions& options, Engine& engine,
                                            const std::string& value) {
    const bool before = options.classicSearch;
    if (auto error = readCheck("Classic Search", value, options.classicSearch)) return error;
    if (options.classicSearch != before) engine.clearHash();
    return std::nullopt;
}

// The tables of the folder, opened again with the cache size; an empty folder closes them.
std::optional<std::string> openTablebases(const UciOptions& options) {
    if (options.tablebasePath.empty()) {
        tablebases::close();
        return std::nullopt;
    }
    const tablebases::OpenResult opened =
        tablebases::open(options.tablebasePath, static_cast<int>(options.tablebaseCacheMegabytes));
    if (!opened.opened()) return "GaviotaTbPath: " + opened.error;
    return std::nullopt;
}

std::optional<std::string> setTablebasePath(UciOptions& options, const std::string& value) {
    const std::string before = options.tablebasePath;
    options.tablebasePath = value;
    if (auto error = openTablebases(options)) {
        options.tablebasePath = before;
        return error;
    }
    return std::nullopt;
}

std::optional<std::string> setTablebaseCache(UciOptions& options, const std::string& value) {
    if (auto error = readSpin("GaviotaTbCache", value, tablebases::MIN_CACHE_MEGABYTES,
                              tablebases::MAX_CACHE_MEGABYTES, options.tablebaseCacheMegabytes))
        return error;
    return options.tablebasePath.empty() ? std::nullopt : openTablebases(options);
}

// Options GUIs send as a matter of course, whether or not they were offered,
// and some without a value (scid's "setoption name Ponder"): none needs an
// answer, and none changes anything here (there is no book).
bool takenQuietly(std::string_view name, std::string_view value) {
    if (sameName(name, "OwnBook")) return true;
    if (sameName(name, "UCI_Chess960")) return sameName(value, "false");
    return value.empty() && (sameName(name, "Ponder") || sameName(name, "UCI_AnalyseMode"));
}

}  // namespace

std::optional<int> UciOptions::playingElo() const {
    if (limitStrength) return static_cast<int>(elo);
    if (skillLevel < MAX_SKILL_LEVEL) return eloOfSkill(static_cast<int>(skillLevel));
    return std::nullopt;
}

std::vector<std::string> optionLines() {
    return {
        "option name Hash type spin default " + std::to_string(DEFAULT_HASH_MB) + " min 1 max " +
            std::to_string(MAX_HASH_MB),
        "option name Clear Hash type button",
        "option name Weights type string default " + std::string(SHIPPED_WEIGHTS_NAME),
        "option name EvalFile type string default " + std::string(DEFAULT_EVAL_FILE),
        "option name Move Overhead type spin default " + std::to_string(DEFAULT_MOVE_OVERHEAD) +
            " min 0 max " + std::to_string(MAX_MOVE_OVERHEAD),
        "option name Classic Search type check default false",
        "option name Threads type spin default 1 min 1 max " + std::to_string(MAX_THREADS),
        "option name MultiPV type spin default 1 min 1 max " + std::to_string(MAX_LINES),
        "option name Ponder type check default false",
        "option name UCI_AnalyseMode type check default false",
        "option name UCI_LimitStrength type check default false",
        "option name UCI_Elo type spin default " + std::to_string(MAX_UCI_ELO) + " min " +
            std::to_string(MIN_UCI_ELO) + " max " + std::to_string(MAX_UCI_ELO),
        "option name Skill Level type spin default " + std::to_string(MAX_SKILL_LEVEL) +
            " min 0 max " + std::to_string(MAX_SKILL_LEVEL),
        "option name GaviotaTbPath type string default <empty>",
        "option name GaviotaTbCache type spin default " +
            std::to_string(DEFAULT_TABLEBASE_CACHE_MB) + " min " +
            std::to_string(tablebases::MIN_CACHE_MEGABYTES) + " max " +
            std::to_string(tablebases::MAX_CACHE_MEGABYTES),
    };
}

std::int32_t hashEntriesFor(std::int64_t megabytes) {
    const std::int64_t fitting =
        megabytes * 1024 * 1024 / static_cast<std::int64_t>(HashTable::ENTRY_BYTES);
    std::int64_t entries = 1;
    while (entries * 2 <= fitting && entries * 2 <= INT32_MAX) entries *= 2;
    return static_cast<std::int32_t>(entries);
}

std::optional<std::string> setOption(UciOptions& options, Engine& engine, std::string_view line,
                                     std::string* told) {
    const std::vector<std::string> words = ownedWords(line);
    if (words.size() < 3 || words[1] != "name") return "setoption needs: name N [value V]";
    const std::size_t valueAt = static_cast<std::size_t>(
        std::find(words.begin() + 2, words.end(), "value") - words.begin());
    const std::string name = joinWords(words, 2, valueAt);
    std::string value = joinWords(words, valueAt + 1, words.size());
    if (value == "<empty>") value.clear();
    if (sameName(name, "Hash")) return setHash(options, engine, value);
    if (sameName(name, "Clear Hash")) {
        engine.clearHash();
        return std::nullopt;
    }
    if (sameName(name, "Move Overhead"))
        return readSpin("Move Overhead", value, 0, MAX_MOVE_OVERHEAD, options.moveOverhead);
    if (sameName(name, "Classic Search")) return setClassicSearch(options, engine, value);
    if (sameName(name, "Threads")) {
        if (auto error = readSpin("Threads", value, 1, MAX_THREADS, options.threads)) return error;
        // The threads and their tables are built now, not at the next "go".
        engine.setThreads(static_cast<int>(options.threads));
        return std::nullopt;
    }
    if (sameName(name, "MultiPV")) return readSpin("MultiPV", value, 1, MAX_LINES, options.lines);
    if (takenQuietly(name, value)) return std::nullopt;
    if (sameName(name, "UCI_Chess960")) return "UCI_Chess960: only normal chess is played";
    if (sameName(name, "Ponder")) return readCheck("Ponder", value, options.ponder);
    if (sameName(name, "UCI_AnalyseMode"))
        return readCheck("UCI_AnalyseMode", value, options.analyseMode);
    if (sameName(name, "UCI_LimitStrength"))
        return readCheck("UCI_LimitStrength", value, options.limitStrength);
    if (sameName(name, "UCI_Elo"))
        return readSpin("UCI_Elo", value, MIN_UCI_ELO, MAX_UCI_ELO, options.elo);
    if (sameName(name, "GaviotaTbPath")) return setTablebasePath(options, value);
    if (sameName(name, "GaviotaTbCache")) return setTablebaseCache(options, value);
    if (sameName(name, "Skill Level"))
        return readSpin("Skill Level", value, 0, MAX_SKILL_LEVEL, options.skillLevel);
    if (sameName(name, "Weights")) {
        if (auto error = setWeights(engine, value)) return error;
        options.weights = value;
        return weightsNote(value);
    }
    if (sameName(name, "EvalFile")) {
        std::string loaded;
        if (auto error = setEvalFile(engine, value, loaded)) return error;
        options.evalFile = value;
        if (told != nullptr) *told = loaded;
        return std::nullopt;
    }
    return "unknown option " + name;
}

}  // namespace tarn
