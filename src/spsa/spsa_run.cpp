/*
 * Does the arithmetic of an SPSA tuning run over the SEARCH_CONSTANTS table and turns its state
 * into text and back. For an iteration, spsaPerturbation shifts all constants at once into a plus
 * and a minus set, and applySpsaResult moves theta by the difference measured between them. Both
 * read the gains at state.iteration, so the result must be applied to the state that gave the
 * perturbation. Vectors of values follow the table's row order throughout. Checkpoints restore a
 * run exactly, while the paths table lists theta after each iteration.
 */
#include "spsa/spsa_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace tarn {

namespace {

constexpr std::string_view CHECKPOINT_HEADER = "tarn-spsa 1";

// A well-mixed 64-bit value of the seed, the iteration and the row: the signs of
// an iteration depend on nothing else, whichever worker plays its games.
std::uint64_t mixed(std::uint64_t value) {
    // Each step can be inverted modulo 2^64, so different inputs never give the same output.
    // Unsigned overflow simply wraps.
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

double clamped(double value, const SearchConstant& constant) {
    return std::clamp(value, static_cast<double>(constant.min), static_cast<double>(constant.max));
}

int rounded(double value, const SearchConstant& constant) {
    // Clamping first puts a value outside the range on its bound. Halves round away from zero: 2.5
    // gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(clamped(value, constant)));
}

// Shortest text that reads back to the same double.
std::string exactText(double value) {
    // The shortest form of a double takes far fewer than 64 characters, so the conversion cannot
    // run out of room.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<double> exactValue(const std::string& word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number, so "1.5x" is refused. from_chars also accepts "inf" and
    // "nan", which the finiteness test keeps out of theta.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string valuesLine(const std::vector<double>& values) {
    std::string line;
    for (const double value : values) line += ' ' + exactText(value);
    return line;
}

// The rest of a line as one value per row of the table, or nothing.
std::optional<std::vector<double>> readValues(std::istringstream& words) {
    std::vector<double> values;
    std::string word;
    while (words >> word) {
        const auto value = exactValue(word);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    // Other functions index theta by table row, so a shorter list would be read past its end.
    if (values.size() != SEARCH_CONSTANTS.size()) return std::nullopt;
    return values;
}

}  // namespace

double SpsaGains::aAt(int iteration) const {
    // Iterations count from 0; the added 1 makes the first one count as 1.
    return a / std::pow(stability + iteration + 1, alpha);
}

double SpsaGains::cAt(int iteration) const {
    // At iteration 0 the divisor is 1, so the first perturbation uses c in full.
    return c / std::pow(iteration + 1, gamma);
}

SpsaState startingSpsaState() {
    SpsaState state;
    for (const SearchConstant& constant : SEARCH_CONSTANTS) state.theta.push_back(constant.value);
    // The path begins with the starting values, so it always holds one entry more than the
    // iterations done.
    state.path.push_back(state.theta);
    return state;
}

SpsaPerturbation spsaPerturbation(const SpsaGains& gains, const SpsaState& state,
                                  std::uint32_t seed) {
    SpsaPerturbation perturbation;
    perturbation.c = gains.cAt(state.iteration);
    // The seed fills the upper 32 bits and the iteration the lower ones, so no two pairs share a
    // base: seed 1 with iteration 2 gives 0x100000002 before mixing.
    const std::uint64_t base = mixed((static_cast<std::uint64_t>(seed) << 32) ^
                                     static_cast<std::uint64_t>(state.iteration));
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row) {
        const SearchConstant& constant = SEARCH_CONSTANTS[row];
        const int sign = (mixed(base + row) & 1) != 0 ? 1 : -1;
        perturbation.signs.push_back(sign);
        // With theta 10, c 2, step 3 and sign -1 the shift is -6: plus plays 4 and minus 16, if
        // the range allows both. Only the played values are rounded; theta keeps its fraction.
        const double shift = sign * perturbation.c * constant.step;
        perturbation.plus.values[row] = rounded(state.theta[row] + shift, constant);
        perturbation.minus.values[row] = rounded(state.theta[row] - shift, constant);
    }
    return perturbation;
}

// A positive difference moves every constant towards its plus value, a negative one towards its
// minus value, and zero leaves theta where it is.
void applySpsaResult(const SpsaGains& gains, const SpsaPerturbation& perturbation,
                     double difference, int games, SpsaState& state) {
    const double a = gains.aAt(state.iteration);
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row) {
        const SearchConstant& constant = SEARCH_CONSTANTS[row];
        // In steps of the constant: the gradient estimate is difference / (2 c_k sign).
        const double move = a * difference / (2.0 * perturbation.c * perturbation.signs[row]);
        state.theta[row] = clamped(state.theta[row] + move * constant.step, constant);
    }
    // The iteration and the path grow together; readSpsaCheckpoint refuses a state where they
    // disagree.
    ++state.iteration;
    state.games += games;
    state.path.push_back(state.theta);
}

SearchConstants roundedConstants(const std::vector<double>& theta) {
    SearchConstants constants;
    // Rows beyond the end of a short theta keep the value a new SearchConstants gives them.
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size() && row < theta.size(); ++row)
        constants.values[row] = rounded(theta[row], SEARCH_CONSTANTS[row]);
    return constants;
}

// One keyword starts each line, and the closing "end" lets the reader tell a complete checkpoint
// from a truncated one. An argument must not contain a line break, since the reader works line by
// line.
std::string spsaCheckpointText(const std::vector<std::string>& arguments, const SpsaState& state) {
    std::string text = std::string(CHECKPOINT_HEADER) + '\n';
    for (const std::string& argument : arguments) text += "argument " + argument + '\n';
    text += "iteration " + std::to_string(state.iteration) + '\n';
    text += "games " + std::to_string(state.games) + '\n';
    text += "theta" + valuesLine(state.theta) + '\n';
    for (const auto& values : state.path) text += "path" + valuesLine(values) + '\n';
    text += "end\n";
    return text;
}

// Returns nothing on success and a message on failure. The results are built in locals and handed
// over at the end, so a refused text leaves the caller's arguments and state untouched.
std::optional<std::string> readSpsaCheckpoint(const std::string& text,
                                              std::vector<std::string>& arguments,
                                              SpsaState& state) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != CHECKPOINT_HEADER) return "not an SPSA checkpoint";
    std::vector<std::string> readArguments;
    SpsaState read;
    bool ended = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        // The size test keeps substr within the line. Taking the rest of the line whole preserves
        // blanks inside an argument, and "argument " with nothing after it reads as an empty one.
        if (key == "argument" && line.size() > key.size()) {
            readArguments.push_back(line.substr(key.size() + 1));
        } else if (key == "iteration" || key == "games") {
            long long number = -1;
            // The upper limit keeps the iteration, and the 1 added to it elsewhere, inside int.
            if (!(words >> number) || number < 0 || number > 1000000000)
                return "bad " + key + " line";
            if (key == "iteration")
                read.iteration = static_cast<int>(number);
            else
                read.games = number;
        } else if (key == "theta" || key == "path") {
            const auto values = readValues(words);
            if (!values) return "bad " + key + " line";
            if (key == "theta")
                read.theta = *values;
            else
                read.path.push_back(*values);
        } else if (key == "end") {
            ended = true;
            break;
        } else {
            return "unexpected line '" + line.substr(0, 40) + "'";
        }
    }
    if (!ended) return "the checkpoint is cut short";
    // A run at iteration 0 still needs one path line, its starting values.
    if (read.theta.empty() || read.path.size() != static_cast<std::size_t>(read.iteration) + 1)
        return "the checkpoint's path does not match its iteration";
    arguments = std::move(readArguments);
    state = std::move(read);
    return std::nullopt;
}

// Reads the table spsaPathsText writes, but takes the names from the header without comparing them
// with SEARCH_CONSTANTS. As with the checkpoint, the output is assigned only when every line was
// good.
std::optional<std::string> readSpsaPaths(const std::string& text, SpsaPaths& paths) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return "empty";
    std::istringstream header(line);
    std::string first;
    std::string second;
    if (!(header >> first >> second) || first != "iteration" || second != "games")
        return "expected a header 'iteration games NAME...'";
    SpsaPaths read;
    for (std::string name; header >> name;) read.names.push_back(name);
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        long long iteration = 0;
        long long games = 0;
        if (!(words >> iteration >> games)) return "line " + std::to_string(lineNumber) + ": bad";
        std::vector<double> values;
        for (std::string word; words >> word;) {
            const auto value = exactValue(word);
            if (!value) return "line " + std::to_string(lineNumber) + ": bad value '" + word + "'";
            values.push_back(*value);
        }
        // Each row must have one value per name, so values can be indexed by the position of the
        // name.
        if (values.size() != read.names.size())
            return "line " + std::to_string(lineNumber) + ": " + std::to_string(values.size()) +
                   " values for " + std::to_string(read.names.size()) + " names";
        read.games.push_back(games);
        read.values.push_back(std::move(values));
    }
    paths = std::move(read);
    return std::nullopt;
}

std::string spsaPathsText(const SpsaState& state, int pairGames) {
    std::string text = "iteration games";
    for (const SearchConstant& constant : SEARCH_CONSTANTS)
        text += ' ' + std::string(constant.name);
    text += '\n';
    for (std::size_t k = 0; k < state.path.size(); ++k) {
        // Row 0 is the start, with no games played; with 2 games a pair, row 3 shows 6. Widening
        // before the multiplication keeps long runs from overflowing int.
        text += std::to_string(k) + ' ' + std::to_string(static_cast<long long>(k) * pairGames);
        for (const double value : state.path[k]) text += ' ' + exactText(value);
        text += '\n';
    }
    return text;
}

}  // namespace tarn
