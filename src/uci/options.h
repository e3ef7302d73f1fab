#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uci/eval_file_option.h"
#include "uci/strength.h"
#include "uci/weights_option.h"

namespace tarn {

class Engine;

inline constexpr std::int64_t DEFAULT_HASH_MB = 16;
inline constexpr std::int64_t MAX_HASH_MB = 4096;

// The values of the options the mode offers; each starts at its default in the
// option table (the zeros here only stand until the table's row is read).
struct UciOptions {
    UciOptions();

    std::int64_t hashMegabytes = 0;
    std::string weights;
    std::string evalFile;
    // Milliseconds kept back from every move for the GUI and the pipes.
    std::int64_t moveOverhead = 0;
    // Play the console's search instead of the modern one.
    bool classicSearch = false;
    std::int64_t threads = 0;
    std::int64_t lines = 0;
    // Told by GUIs; the engine ponders whenever it is asked to.
    bool ponder = false;
    bool analyseMode = false;
    bool limitStrength = false;
    std::int64_t elo = 0;
    std::int64_t skillLevel = 0;
    // The endgame tables' folder (empty: none) and their cache.
    std::string tablebasePath;
    std::int64_t tablebaseCacheMegabytes = 0;

    // The Elo the engine plays at, or nothing for full strength.
    std::optional<int> playingElo() const;
};

enum class OptionType { SPIN, CHECK, STRING, BUTTON };

// What setting an option does beyond keeping its value: `before` holds the options
// as they were. A problem puts them back; an option that loads something says what
// in `told`.
using OptionAction = std::optional<std::string> (*)(UciOptions& options, const UciOptions& before,
                                                    Engine& engine, const std::string& value,
                                                    std::string& told);

// One option of the UCI mode: how "uci" offers it, where "setoption" keeps its
// value and what setting it does. A spin keeps its value in `number`, a check in
// `flag`, a string in `text`; a button keeps none.
struct UciOption {
    std::string_view name;
    OptionType type;
    std::int64_t UciOptions::*number = nullptr;
    bool UciOptions::*flag = nullptr;
    std::string UciOptions::*text = nullptr;
    // The default of a spin, or of a check (0 or 1).
    std::int64_t defaultNumber = 0;
    std::string_view defaultText = {};
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    // The spin's unit, for the documentation ("MB"); empty for a count.
    std::string_view unit = {};
    OptionAction action = nullptr;
    // What to tell once it is set, for an info string; none for most values.
    std::optional<std::string> (*note)(const std::string& value) = nullptr;
    // GUIs send it without a value as a matter of course: that changes nothing.
    bool emptyValueIgnored = false;
};

// Every option, in the order "uci" lists them.
std::span<const UciOption> uciOptionTable();

// The "option" lines of the answer to "uci".
std::vector<std::string> optionLines();

// The option's type, range and default as the README's table gives them:
// "spin, 1 to 4096 MB, 16", "check, false", "string, `tuned`", "button".
std::string optionSummary(const UciOption& option);

// Entries of the hash table for a size in MiB: the largest power of two that fits.
std::int32_t hashEntriesFor(std::int64_t megabytes);

// "setoption name N [value V]" applied to the options and the engine, which
// must not be searching. Returns the problem when the option is unknown or the
// value not allowed; nothing changes then. A note on what a value did comes back
// the same way. What GUIs send as a matter of course
// (OwnBook, UCI_Chess960 false, Ponder or UCI_AnalyseMode without a value)
// changes nothing and is no problem. An option that loads something (EvalFile) says what
// in `told`.
std::optional<std::string> setOption(UciOptions& options, Engine& engine, std::string_view line,
                                     std::string* told = nullptr);

}  // namespace tarn
