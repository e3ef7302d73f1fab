#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uci/eval_file_option.h"
#include "uci/strength.h"
#include "uci/weights_option.h"

namespace tarn {

class Engine;

// The options the mode offers, with their values.
inline constexpr std::int64_t DEFAULT_HASH_MB = 16;
inline constexpr std::int64_t MAX_HASH_MB = 4096;
// Milliseconds kept back from every move for the GUI and the pipes.
inline constexpr std::int64_t DEFAULT_MOVE_OVERHEAD = 50;
inline constexpr std::int64_t MAX_MOVE_OVERHEAD = 5000;
inline constexpr std::int64_t MAX_THREADS = 256;
inline constexpr std::int64_t MAX_LINES = 256;
inline constexpr std::int64_t DEFAULT_TABLEBASE_CACHE_MB = 32;

struct UciOptions {
    std::int64_t hashMegabytes = DEFAULT_HASH_MB;
    std::string weights{SHIPPED_WEIGHTS_NAME};
    std::string evalFile{DEFAULT_EVAL_FILE};
    std::int64_t moveOverhead = DEFAULT_MOVE_OVERHEAD;
    // Play the console's search instead of the modern one.
    bool classicSearch = false;
    std::int64_t threads = 1;
    std::int64_t lines = 1;
    // Told by GUIs; the engine ponders whenever it is asked to.
    bool ponder = false;
    bool analyseMode = false;
    bool limitStrength = false;
    std::int64_t elo = MAX_UCI_ELO;
    std::int64_t skillLevel = MAX_SKILL_LEVEL;
    // The endgame tables' folder (empty: none) and their cache.
    std::string tablebasePath;
    std::int64_t tablebaseCacheMegabytes = DEFAULT_TABLEBASE_CACHE_MB;

    // The Elo the engine plays at, or nothing for full strength.
    std::optional<int> playingElo() const;
};

// The "option" lines of the answer to "uci".
std::vector<std::string> optionLines();

// Entries of the hash table for a size in MiB: the largest power of two that fits.
std::int32_t hashEntriesFor(std::int64_t megabytes);

// "setoption name N [value V]" applied to the options and the engine, which
// must not be searching. Returns the problem when the option is unknown or the
// value not allowed; nothing changes then. What GUIs send as a matter of course
// (OwnBook, UCI_Chess960 false, Ponder or UCI_AnalyseMode without a value)
// changes nothing and is no problem. An option that loads something (EvalFile) says
// what in `told`.
std::optional<std::string> setOption(UciOptions& options, Engine& engine, std::string_view line,
                                     std::string* told = nullptr);

}  // namespace tarn
