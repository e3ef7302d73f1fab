/*
 * Runs the UCI options from one table, OPTIONS, whose rows tie a name to its type, range, default,
 * the UciOptions member that holds it and an action that carries a change to the engine. The
 * constructor, the option lines, the summaries and setOption all work from these rows. setOption
 * finds the row, stores the value and then runs the action with the options before and after the
 * change; a problem from either step restores the old options. A name that is not in the table is
 * tried as a search constant, then as an option known but not offered.
 */
#include "uci/options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <new>
#include <vector>

#include "engine/engine.h"
#include "search/hash_table.h"
#include "search/search_constants.h"
#include "tablebases/tablebases.h"
#include "text/numbers.h"
#include "text/words.h"
#include "uci/eval_file_option.h"
#include "uci/weights_option.h"

namespace tarn {

namespace {

// Option names are not case-sensitive.
bool sameName(std::string_view a, std::string_view b) {
    // With both ends given, std::equal also compares the lengths, so a mere prefix of a name does
    // not match. The casts are needed because tolower must not be given a negative char.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// "setoption name RazorMargin value 300": a constant of the modern search for a
// tuner, by its name in the constants table. "uci" never lists them, so that GUIs
// show no forty spin boxes. False when the name is no constant's; the problem with
// the value, if any, in `problem`.
bool setSearchConstant(Engine& engine, std::string_view name, std::string_view value,
                       std::optional<std::string>& problem) {
    const auto row =
        std::find_if(SEARCH_CONSTANTS.begin(), SEARCH_CONSTANTS.end(),
                     [&](const SearchConstant& constant) { return sameName(constant.name, name); });
    if (row == SEARCH_CONSTANTS.end()) return false;
    const auto number = readNumber(value, row->min, row->max);
    if (!number) {
        problem = "bad value '" + std::string(value) + "' for " + std::string(row->name) + " (" +
                  std::to_string(row->min) + " to " + std::to_string(row->max) + ")";
        // True although the value was refused: the name did match, so setOption must return this
        // problem and not go on to call the option unknown.
        return true;
    }
    // The engine takes the constants as a whole set, so one value is changed in a copy. The row's
    // position in SEARCH_CONSTANTS is also its index in values: the two must keep the same order.
    SearchConstants constants = engine.searchConstants();
    constants.values[static_cast<std::size_t>(row - SEARCH_CONSTANTS.begin())] = *number;
    engine.setSearchConstants(constants);
    return true;
}

std::optional<std::string> resizeHash(UciOptions& options, const UciOptions&, Engine& engine,
                                      const std::string& value, std::string&) {
    // The options already hold the new size when an action runs; the value text serves only the
    // message. Returning a problem makes setOption put the old size back.
    try {
        // Built before the old tables go, which stay when there is no room.
        engine.resizeHash(hashEntriesFor(options.hashMegabytes));
    } catch (const std::bad_alloc&) {
        return "not enough memory for a hash table of " + value + " MB";
    }
    return std::nullopt;
}

std::optional<std::string> clearHash(UciOptions&, const UciOptions&, Engine& engine,
                                     const std::string&, std::string&) {
    engine.clearHash();
    return std::nullopt;
}

// The threads and their tables are built now, not at the next "go".
std::optional<std::string> buildThreads(UciOptions& options, const UciOptions&, Engine& engine,
                                        const std::string&, std::string&) {
    // The cast loses nothing, as the table limits Threads to 1 to 256.
    engine.setThreads(static_cast<int>(options.threads));
    return std::nullopt;
}

std::optional<std::string> loadWeights(UciOptions&, const UciOptions&, Engine& engine,
                                       const std::string& value, std::string& told) {
    return setWeights(engine, value, told);
}

std::optional<std::string> loadEvalFile(UciOptions&, const UciOptions&, Engine& engine,
                                        const std::string& value, std::string& told) {
    return setEvalFile(engine, value, told);
}

// The two searches keep mate scores differently in the table they share: a change
// of search starts from an empty one.
std::optional<std::string> switchSearch(UciOptions& options, const UciOptions& before,
                                        Engine& engine, const std::string&, std::string&) {
    // Comparing with the state before keeps the table's contents when a GUI sends the same setting
    // again.
    if (options.classicSearch != before.classicSearch) engine.clearHash();
    return std::nullopt;
}

// The tables of the folder, opened again with the cache size; an empty folder closes them.
// The tables left out as damaged are told.
std::optional<std::string> openTablebases(UciOptions& options, const UciOptions&, Engine&,
                                          const std::string&, std::string& told) {
    if (options.tablebasePath.empty()) {
        tablebases::close();
        return std::nullopt;
    }
    const tablebases::OpenResult opened =
        tablebases::open(options.tablebasePath, static_cast<int>(options.tablebaseCacheMegabytes));
    // A failed open is a problem, and setOption then restores the previous path. Damaged tables
    // are not: the path stays set and they are only named in the told text.
    if (!opened.opened()) return "GaviotaTbPath: " + opened.error;
    if (!opened.damaged.empty())
        told = "GaviotaTbPath: " + tablebases::damagedTablesText(opened.damaged);
    return std::nullopt;
}

std::optional<std::string> resizeTablebaseCache(UciOptions& options, const UciOptions& before,
                                                Engine& engine, const std::string& value,
                                                std::string& told) {
    // Without a folder the new size is merely stored; openTablebases picks it up from the options
    // once a path is set.
    if (options.tablebasePath.empty()) return std::nullopt;
    // The value is the cache size here, not a path, which does no harm because openTablebases
    // reads both settings from the options.
    return openTablebases(options, before, engine, value, told);
}

// The member pointer of a row must suit its type: readValue uses number for SPIN, flag for CHECK
// and text for STRING without testing for null. A CHECK takes its default from defaultNumber,
// where anything but 0 means true. A row without an action only stores its value. optionLines
// lists the options in the order of the rows.
constexpr std::array OPTIONS = {
    UciOption{.name = "Hash",
              .type = OptionType::SPIN,
              .number = &UciOptions::hashMegabytes,
              .defaultNumber = DEFAULT_HASH_MB,
              .lowest = 1,
              .highest = MAX_HASH_MB,
              .unit = "MB",
              .action = resizeHash},
    UciOption{.name = "Clear Hash", .type = OptionType::BUTTON, .action = clearHash},
    UciOption{.name = "Weights",
              .type = OptionType::STRING,
              .text = &UciOptions::weights,
              .defaultText = SHIPPED_WEIGHTS_NAME,
              .action = loadWeights,
              .note = weightsNote},
    UciOption{.name = "EvalFile",
              .type = OptionType::STRING,
              .text = &UciOptions::evalFile,
              .defaultText = DEFAULT_EVAL_FILE,
              .action = loadEvalFile},
    UciOption{.name = "Move Overhead",
              .type = OptionType::SPIN,
              .number = &UciOptions::moveOverhead,
              .defaultNumber = 50,
              .lowest = 0,
              .highest = 5000,
              .unit = "ms"},
    UciOption{.name = "Classic Search",
              .type = OptionType::CHECK,
              .flag = &UciOptions::classicSearch,
              .action = switchSearch},
    UciOption{.name = "Threads",
              .type = OptionType::SPIN,
              .number = &UciOptions::threads,
              .defaultNumber = 1,
              .lowest = 1,
              .highest = 256,
              .action = buildThreads},
    UciOption{.name = "MultiPV",
              .type = OptionType::SPIN,
              .number = &UciOptions::lines,
              .defaultNumber = 1,
              .lowest = 1,
              .highest = 256},
    UciOption{.name = "Ponder",
              .type = OptionType::CHECK,
              .flag = &UciOptions::ponder,
              .emptyValueIgnored = true},
    UciOption{.name = "UCI_AnalyseMode",
              .type = OptionType::CHECK,
              .flag = &UciOptions::analyseMode,
              .emptyValueIgnored = true},
    UciOption{
        .name = "UCI_LimitStrength", .type = OptionType::CHECK, .flag = &UciOptions::limitStrength},
    UciOption{.name = "UCI_Elo",
              .type = OptionType::SPIN,
              .number = &UciOptions::elo,
              .defaultNumber = MAX_UCI_ELO,
              .lowest = MIN_UCI_ELO,
              .highest = MAX_UCI_ELO},
    UciOption{.name = "Skill Level",
              .type = OptionType::SPIN,
              .number = &UciOptions::skillLevel,
              .defaultNumber = MAX_SKILL_LEVEL,
              .lowest = 0,
              .highest = MAX_SKILL_LEVEL},
    UciOption{.name = "GaviotaTbPath",
              .type = OptionType::STRING,
              .text = &UciOptions::tablebasePath,
              .action = openTablebases},
    UciOption{.name = "GaviotaTbCache",
              .type = OptionType::SPIN,
              .number = &UciOptions::tablebaseCacheMegabytes,
              .defaultNumber = 32,
              .lowest = tablebases::MIN_CACHE_MEGABYTES,
              .highest = tablebases::MAX_CACHE_MEGABYTES,
              .unit = "MB",
              .action = resizeTablebaseCache},
};

// The pointer leads into the constant table, so it stays valid for the whole run; null means that
// no row has this name.
const UciOption* optionNamed(std::string_view name) {
    const auto found = std::find_if(OPTIONS.begin(), OPTIONS.end(), [&](const UciOption& option) {
        return sameName(option.name, name);
    });
    return found == OPTIONS.end() ? nullptr : &*found;
}

// The value read into the options, or the problem.
std::optional<std::string> readValue(const UciOption& option, const std::string& value,
                                     UciOptions& options) {
    const std::string name(option.name);
    switch (option.type) {
        case OptionType::SPIN: {
            const std::optional<std::int64_t> number = readNumber<std::int64_t>(value);
            // Text that is no number and a number out of range get the same message: 6000 for Move
            // Overhead gives "Move Overhead must be a number from 0 to 5000, not '6000'". The
            // options are written only after this test.
            if (!number || *number < option.lowest || *number > option.highest)
                return name + " must be a number from " + std::to_string(option.lowest) + " to " +
                       std::to_string(option.highest) + ", not '" + value + "'";
            options.*option.number = *number;
            return std::nullopt;
        }
        case OptionType::CHECK:
            if (!sameName(value, "true") && !sameName(value, "false"))
                return name + " must be true or false, not '" + value + "'";
            // Only the two words get this far, so whatever is not "true" is "false".
            options.*option.flag = sameName(value, "true");
            return std::nullopt;
        case OptionType::STRING:
            // Any text is accepted at this point; whether it names something usable is for the
            // row's action to find out.
            options.*option.text = value;
            return std::nullopt;
        case OptionType::BUTTON:
            // A button has nothing to store; its action does the work, and a value sent along is
            // ignored.
            return std::nullopt;
    }
    return std::nullopt;
}

// Options GUIs send as a matter of course that are not offered: none needs an
// answer, and none changes anything here (there is no book).
std::optional<std::string> notOffered(std::string_view name, std::string_view value) {
    if (sameName(name, "OwnBook")) return std::nullopt;
    // "false" asks for what is played anyway and passes silently; any other value, even an empty
    // one, gets the message.
    if (sameName(name, "UCI_Chess960"))
        return sameName(value, "false")
                   ? std::nullopt
                   : std::optional<std::string>("UCI_Chess960: only normal chess is played");
    return "unknown option " + std::string(name);
}

}  // namespace

UciOptions::UciOptions() {
    // Only the members are filled: no action runs, so a default in the table does not reach the
    // engine through this constructor.
    for (const UciOption& option : OPTIONS) {
        if (option.number != nullptr) this->*option.number = option.defaultNumber;
        if (option.flag != nullptr) this->*option.flag = option.defaultNumber != 0;
        if (option.text != nullptr) this->*option.text = option.defaultText;
    }
}

// The Elo to play at, or empty for full strength. UCI_LimitStrength goes first: when it is on,
// UCI_Elo counts and Skill Level is ignored. Otherwise a skill below the maximum is converted to
// an Elo.
std::optional<int> UciOptions::playingElo() const {
    if (limitStrength) return static_cast<int>(elo);
    if (skillLevel < MAX_SKILL_LEVEL) return eloOfSkill(static_cast<int>(skillLevel));
    return std::nullopt;
}

std::span<const UciOption> uciOptionTable() {
    return OPTIONS;
}

std::vector<std::string> optionLines() {
    std::vector<std::string> lines;
    for (const UciOption& option : OPTIONS) {
        std::string line = "option name " + std::string(option.name) + " type ";
        switch (option.type) {
            case OptionType::SPIN:
                line += "spin default " + std::to_string(option.defaultNumber) + " min " +
                        std::to_string(option.lowest) + " max " + std::to_string(option.highest);
                break;
            case OptionType::CHECK:
                line += option.defaultNumber != 0 ? "check default true" : "check default false";
                break;
            case OptionType::STRING:
                // An empty default must be written as a visible word; setOption turns the same
                // word back into an empty text.
                line += "string default " + (option.defaultText.empty()
                                                 ? std::string("<empty>")
                                                 : std::string(option.defaultText));
                break;
            case OptionType::BUTTON:
                line += "button";
                break;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Move Overhead gives "spin, 0 to 5000 ms, 50"; Threads, which has no unit, gives "spin, 1 to 256,
// 1".
std::string optionSummary(const UciOption& option) {
    switch (option.type) {
        case OptionType::SPIN:
            return "spin, " + std::to_string(option.lowest) + " to " +
                   std::to_string(option.highest) +
                   (option.unit.empty() ? "" : " " + std::string(option.unit)) + ", " +
                   std::to_string(option.defaultNumber);
        case OptionType::CHECK:
            return option.defaultNumber != 0 ? "check, true" : "check, false";
        case OptionType::STRING:
            return option.defaultText.empty() ? "string, empty"
                                              : "string, `" + std::string(option.defaultText) + "`";
        case OptionType::BUTTON:
            return "button";
    }
    return {};
}

std::int32_t hashEntriesFor(std::int64_t megabytes) {
    // The product needs 64 bits: from 2048 MB on, the number of bytes no longer fits an int32.
    const std::int64_t fitting =
        megabytes * 1024 * 1024 / static_cast<std::int64_t>(HashTable::ENTRY_BYTES);
    // Doubles up to the largest power of two that fits, and never goes below 1. If an entry took
    // 16 bytes, 3 MB would hold 196608 entries and the loop would stop at 131072. The second
    // condition ends it at 1073741824 at the latest, so the cast below cannot overflow.
    std::int64_t entries = 1;
    while (entries * 2 <= fitting && entries * 2 <= INT32_MAX) entries *= 2;
    return static_cast<std::int32_t>(entries);
}

std::optional<std::string> setOption(UciOptions& options, Engine& engine, std::string_view line,
                                     std::string* told) {
    const std::vector<std::string> words = ownedWords(line);
    if (words.size() < 3 || words[1] != "name") return "setoption needs: name N [value V]";
    // Names may have several words, so the name runs up to the first "value". In "setoption name
    // Move Overhead value 100" valueAt is 4: words 2 and 3 are the name, word 5 the value. Without
    // "value" it equals the number of words and the name takes all the rest.
    const std::size_t valueAt = static_cast<std::size_t>(
        std::find(words.begin() + 2, words.end(), "value") - words.begin());
    const std::string name = joinWords(words, 2, valueAt);
    std::string value = joinWords(words, valueAt + 1, words.size());
    if (value == "<empty>") value.clear();
    const UciOption* option = optionNamed(name);
    if (option == nullptr) {
        std::optional<std::string> problem;
        // The problem is still empty when the constant was set, so returning it reports success as
        // well.
        if (setSearchConstant(engine, name, value, problem)) return problem;
        return notOffered(name, value);
    }
    // Must come before readValue, which would refuse an empty text for a CHECK as neither true nor
    // false.
    if (value.empty() && option->emptyValueIgnored) return std::nullopt;
    // Copied before readValue overwrites the member: the action compares against it, and a refusal
    // is undone from it.
    const UciOptions before = options;
    std::optional<std::string> problem = readValue(*option, value, options);
    std::string loaded;
    if (!problem && option->action != nullptr)
        problem = option->action(options, before, engine, value, loaded);
    if (problem) {
        // This puts back the options only; what the engine holds after a refusal is up to the
        // action.
        options = before;
        return problem;
    }
    // Written on success only, and emptied when the action had nothing to tell, so no text of an
    // earlier call remains.
    if (told != nullptr) *told = loaded;
    // Unlike the problems returned above, a note comes with a change that has taken effect.
    return option->note != nullptr ? option->note(value) : std::nullopt;
}

}  // namespace tarn
