/*
 * Turns a "go" line into a GoCommand in one pass over its words. A keyword with a number is mapped
 * to its field, a flag is set, and searchmoves collects a run of words. A word that cannot be used
 * adds a text to the problems and reading goes on. The same keywords decide where a move list ends
 * and whether a wrong word was meant as a value.
 */
#include "uci/go_command.h"

#include <algorithm>
#include <limits>

#include "board/types.h"
#include "text/characters.h"
#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

// The field of each word that takes a number.
std::optional<std::int64_t>* numberField(GoCommand& go, const std::string& word) {
    if (word == "wtime") return &go.time[WHITE];
    if (word == "btime") return &go.time[BLACK];
    if (word == "winc") return &go.increment[WHITE];
    if (word == "binc") return &go.increment[BLACK];
    if (word == "movestogo") return &go.movesToGo;
    if (word == "movetime") return &go.moveTime;
    if (word == "depth") return &go.depth;
    if (word == "nodes") return &go.nodes;
    if (word == "mate") return &go.mate;
    return nullptr;
}

// The scratch command only gives numberField something to point into; the pointer is compared with
// null and dropped.
bool isGoWord(const std::string& word) {
    GoCommand scratch;
    return word == "infinite" || word == "ponder" || word == "searchmoves" ||
           numberField(scratch, word) != nullptr;
}

// A decimal integer too long for its field, read as the nearest value it holds.
std::optional<std::int64_t> saturated(const std::string& word) {
    // Call this only after readNumber has failed: it looks at the sign and the digits, not the
    // size, so "12" would give the maximum too.
    const bool negative = word.starts_with('-');
    const std::string_view digits = std::string_view(word).substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
    return negative ? std::numeric_limits<std::int64_t>::min()
                    : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

GoCommand parseGo(std::string_view line) {
    GoCommand go;
    const std::vector<std::string> words = ownedWords(line);
    // Word 0 is "go" itself.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "infinite") {
            go.infinite = true;
        } else if (word == "ponder") {
            go.ponder = true;
        } else if (std::optional<std::int64_t>* field = numberField(go, word)) {
            const std::optional<std::int64_t> value =
                i + 1 < words.size() ? readNumber<std::int64_t>(words[i + 1]) : std::nullopt;
            if (!value && i + 1 < words.size()) {
                if (const std::optional<std::int64_t> clamped = saturated(words[i + 1])) {
                    go.problems.push_back("go: " + word + " " + words[i + 1] +
                                          " is out of range, clamped to " +
                                          std::to_string(*clamped));
                    *field = clamped;
                    ++i;
                    continue;
                }
            }
            if (!value) {
                // A word that is no number but no keyword either was meant as the value.
                const bool valueGiven = i + 1 < words.size() && !isGoWord(words[i + 1]);
                // In "go depth x wtime 1000" the x is named and skipped here. In "go depth wtime
                // 1000" the index stays, so that the next round still reads wtime.
                go.problems.push_back("go: " + word + " needs a number" +
                                      (valueGiven ? ", not " + words[++i] : ""));
                continue;
            }
            *field = value;
            ++i;
        } else if (word == "searchmoves") {
            // The moves run to the next keyword; the mode reads them on its position.
            while (i + 1 < words.size() && !isGoWord(words[i + 1]))
                go.searchMoves.push_back(words[++i]);
        } else {
            go.problems.push_back("go: unknown word " + word);
        }
    }
    return go;
}

}  // namespace tarn
