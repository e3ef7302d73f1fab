#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// A margin, depth limit or reduction of the modern search, with the range and
// step a game tuner may try it over. Scores are in centipawns.
struct SearchConstant {
    std::string_view name;
    int value;
    int min;
    int max;
    int step;
};

// Reverse futility pruning: the static score beats beta by a margin per ply left.
inline constexpr SearchConstant REVERSE_FUTILITY_MAX_DEPTH{"ReverseFutilityMaxDepth", 7, 3, 10, 1};
inline constexpr SearchConstant REVERSE_FUTILITY_MARGIN{"ReverseFutilityMargin", 90, 40, 160, 10};

// Razoring: far below alpha, a capture search decides.
inline constexpr SearchConstant RAZOR_MAX_DEPTH{"RazorMaxDepth", 2, 1, 4, 1};
inline constexpr SearchConstant RAZOR_MARGIN{"RazorMargin", 250, 100, 500, 25};

// Null move pruning: reduction = base + depth / divisor + min(cap, (score - beta) / divisor).
inline constexpr SearchConstant NULL_MOVE_MIN_DEPTH{"NullMoveMinDepth", 3, 2, 5, 1};
inline constexpr SearchConstant NULL_MOVE_BASE_REDUCTION{"NullMoveBaseReduction", 3, 2, 5, 1};
inline constexpr SearchConstant NULL_MOVE_DEPTH_DIVISOR{"NullMoveDepthDivisor", 4, 2, 8, 1};
inline constexpr SearchConstant NULL_MOVE_SCORE_DIVISOR{"NullMoveScoreDivisor", 200, 100, 400, 25};
inline constexpr SearchConstant NULL_MOVE_SCORE_CAP{"NullMoveScoreCap", 3, 1, 5, 1};

// Internal iterative reduction: without a hash move the node is searched shallower.
inline constexpr SearchConstant IIR_MIN_DEPTH{"IirMinDepth", 4, 3, 8, 1};

// Late move pruning: quiet moves beyond (base + depth^2), halved when not improving.
inline constexpr SearchConstant LATE_MOVE_PRUNING_MAX_DEPTH{"LmpMaxDepth", 8, 4, 12, 1};
inline constexpr SearchConstant LATE_MOVE_PRUNING_BASE{"LmpBase", 3, 1, 8, 1};

// Futility pruning: quiet moves that cannot lift the static score to alpha.
inline constexpr SearchConstant FUTILITY_MAX_DEPTH{"FutilityMaxDepth", 8, 4, 12, 1};
inline constexpr SearchConstant FUTILITY_BASE{"FutilityBase", 100, 0, 250, 10};
inline constexpr SearchConstant FUTILITY_MARGIN{"FutilityMargin", 90, 40, 160, 10};

// SEE pruning: moves that lose more material than a margin per ply left.
inline constexpr SearchConstant QUIET_SEE_MAX_DEPTH{"QuietSeeMaxDepth", 8, 4, 12, 1};
inline constexpr SearchConstant QUIET_SEE_MARGIN{"QuietSeeMargin", 60, 20, 120, 10};
inline constexpr SearchConstant CAPTURE_SEE_MAX_DEPTH{"CaptureSeeMaxDepth", 6, 3, 10, 1};
inline constexpr SearchConstant CAPTURE_SEE_MARGIN{"CaptureSeeMargin", 100, 40, 200, 10};

// Late move reductions: base + ln(depth) ln(move number) / divisor, both in hundredths,
// less for quiet moves with a good history (one ply per divisor of it).
inline constexpr SearchConstant LMR_MIN_DEPTH{"LmrMinDepth", 3, 2, 5, 1};
inline constexpr SearchConstant LMR_BASE{"LmrBase", 75, 0, 150, 5};
inline constexpr SearchConstant LMR_DIVISOR{"LmrDivisor", 225, 150, 350, 5};
inline constexpr SearchConstant LMR_HISTORY_DIVISOR{"LmrHistoryDivisor", 8192, 4096, 16384, 512};

// Check extensions stop at this many times the iteration's depth.
inline constexpr SearchConstant CHECK_EXTENSION_PLY_FACTOR{"CheckExtensionPlyFactor", 2, 1, 3, 1};

// History bonus: min(quadratic depth^2 + linear depth, cap).
inline constexpr SearchConstant HISTORY_BONUS_QUADRATIC{"HistoryBonusQuadratic", 16, 4, 32, 2};
inline constexpr SearchConstant HISTORY_BONUS_LINEAR{"HistoryBonusLinear", 32, 0, 64, 4};
inline constexpr SearchConstant HISTORY_BONUS_CAP{"HistoryBonusCap", 1600, 800, 3200, 100};

// Delta pruning in the capture search: winning the piece outright plus a margin.
inline constexpr SearchConstant DELTA_MARGIN{"DeltaMargin", 200, 50, 400, 25};

// Every constant above, for a tuner to walk.
inline constexpr std::array SEARCH_CONSTANTS = {
    REVERSE_FUTILITY_MAX_DEPTH,
    REVERSE_FUTILITY_MARGIN,
    RAZOR_MAX_DEPTH,
    RAZOR_MARGIN,
    NULL_MOVE_MIN_DEPTH,
    NULL_MOVE_BASE_REDUCTION,
    NULL_MOVE_DEPTH_DIVISOR,
    NULL_MOVE_SCORE_DIVISOR,
    NULL_MOVE_SCORE_CAP,
    IIR_MIN_DEPTH,
    LATE_MOVE_PRUNING_MAX_DEPTH,
    LATE_MOVE_PRUNING_BASE,
    FUTILITY_MAX_DEPTH,
    FUTILITY_BASE,
    FUTILITY_MARGIN,
    QUIET_SEE_MAX_DEPTH,
    QUIET_SEE_MARGIN,
    CAPTURE_SEE_MAX_DEPTH,
    CAPTURE_SEE_MARGIN,
    LMR_MIN_DEPTH,
    LMR_BASE,
    LMR_DIVISOR,
    LMR_HISTORY_DIVISOR,
    CHECK_EXTENSION_PLY_FACTOR,
    HISTORY_BONUS_QUADRATIC,
    HISTORY_BONUS_LINEAR,
    HISTORY_BONUS_CAP,
    DELTA_MARGIN,
};

// The row of a constant in SEARCH_CONSTANTS, found when the program is compiled.
template <const SearchConstant& C>
inline constexpr std::size_t SEARCH_CONSTANT_ROW = [] {
    std::size_t row = 0;
    while (row < SEARCH_CONSTANTS.size() && SEARCH_CONSTANTS[row].name != C.name) ++row;
    return row;
}();

// The values one modern search plays with, a row of SEARCH_CONSTANTS each, the
// table's own by default. A value, so that the two players of a game in one process
// (or a tuner's two perturbed sides) can each hold their own.
struct SearchConstants {
    std::array<int, SEARCH_CONSTANTS.size()> values = [] {
        std::array<int, SEARCH_CONSTANTS.size()> defaults{};
        for (std::size_t i = 0; i < defaults.size(); ++i) defaults[i] = SEARCH_CONSTANTS[i].value;
        return defaults;
    }();

    template <const SearchConstant& C>
    int get() const {
        static_assert(SEARCH_CONSTANT_ROW<C> < SEARCH_CONSTANTS.size());
        return values[SEARCH_CONSTANT_ROW<C>];
    }
    // The row of a name, or none.
    static std::optional<std::size_t> rowNamed(std::string_view name);
    bool defaults() const { return *this == SearchConstants{}; }

    friend bool operator==(const SearchConstants&, const SearchConstants&) = default;
};

// "NAME VALUE" a line, every row in the table's order: the constants file a tuner
// writes and `modern:constants=FILE` reads.
std::string searchConstantsText(const SearchConstants& constants);
// Lines of "NAME VALUE" (blank lines and lines from '#' on left out) over the
// defaults; each name once, each value inside its range, since values outside
// (a divisor of 0) are not ones the search was written for. The reason when the
// text is refused.
std::optional<std::string> readSearchConstants(std::string_view text, SearchConstants& constants);

}  // namespace tarn
