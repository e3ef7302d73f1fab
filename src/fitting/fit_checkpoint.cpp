/*
 * Turns a fit's options, position choice and state into a text of keyed lines and reads that text
 * back, so that a fit can go on from it. The writer emits a version line, then one line per key,
 * then one line per pass. The reader feeds the lines one by one into a checkpoint of its own,
 * remembering the keys it has met, then checks that the whole is complete and its values possible
 * before handing it over. A change to the fields of a line must be made in both directions, as
 * they are matched by position alone.
 */
#include "fitting/fit_checkpoint.h"

#include <cmath>
#include <set>
#include <sstream>

#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

// Compared as a whole line by parseCheckpoint, so text written under another number is refused
// rather than read with the wrong fields.
constexpr const char* FIRST_LINE = "tarn fit checkpoint 1";

// Exactly as held: 17 significant digits read back to the same double.
std::string exact(double value) {
    return formatNumber("%.17g", value);
}

std::string line(const char* key, const std::vector<std::string>& values) {
    std::string text = key;
    for (const std::string& value : values) (text += ' ') += value;
    return text + '\n';
}

std::string arrayLine(const char* key, const FitVector& values) {
    std::string text = key;
    for (const double value : values) (text += ' ') += exact(value);
    return text + '\n';
}

// Reads the words of one line after its key; false when a word is missing or malformed.
class LineReader {
  public:
    explicit LineReader(const std::string& text) : in_(text) {}

    bool key(std::string& word) { return static_cast<bool>(in_ >> word); }
    template <typename Number>
    bool next(Number& value) {
        // The word is taken first and must then be used up by the number: "12" reaches the end of
        // its stream, while "12x" or "1.5" read into an int stops early and is refused.
        std::string word;
        if (!(in_ >> word)) return false;
        std::istringstream number(word);
        number >> value;
        return !number.fail() && number.eof();
    }
    // Chosen over the template for doubles. An infinity, a NaN or a number too large for a double,
    // such as "1e999", fails the isfinite test.
    bool next(double& value) {
        std::string word;
        if (!(in_ >> word)) return false;
        char* end = nullptr;
        value = std::strtod(word.c_str(), &end);
        return end == word.c_str() + word.size() && std::isfinite(value);
    }
    // Takes exactly as many numbers as the vector holds. Too few fail here; one too many is left
    // for atEnd to find.
    bool next(FitVector& values) {
        for (double& value : values) {
            if (!next(value)) return false;
        }
        return true;
    }
    // Takes a word out of the stream when there is one, so it belongs after the last read of a
    // line.
    bool atEnd() {
        std::string extra;
        return !(in_ >> extra);
    }

  private:
    std::istringstream in_;
};

// The order of the reads is that of the pass line in checkpointText: number, both errors, K,
// seconds, then the weights by parameter index.
bool readPass(LineReader& words, FitPass& pass) {
    if (!words.next(pass.pass) || !words.next(pass.errors.training) ||
        !words.next(pass.errors.heldOut) || !words.next(pass.k) || !words.next(pass.seconds))
        return false;
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        double value = 0;
        if (!words.next(value)) return false;
        setFitParameter(pass.weights, index, value);
    }
    return true;
}

bool validIndex(int index) {
    return index >= 0 && index < FIT_PARAMETER_COUNT;
}

// One line into the checkpoint by its key; false when malformed.
bool readLine(const std::string& text, FitCheckpoint& c, std::set<std::string>& seen) {
    LineReader words(text);
    std::string key;
    // A line without any word is skipped, not refused.
    if (!words.key(key)) return true;
    FitOptions& o = c.options;
    FitState& s = c.state;
    // Stays false for a key that no branch below knows, which makes the line malformed.
    bool ok = false;
    if (key == "options") {
        int pieceValues = 0;
        int extraTerms = 0;
        ok = words.next(o.maxPasses) && words.next(o.patience) && words.next(o.stepsPerPass) &&
             words.next(o.rate) && words.next(o.penalty) && words.next(pieceValues) &&
             words.next(extraTerms);
        o.pieceValues = pieceValues != 0;
        o.extraTerms = extraTerms != 0;
    } else if (key == "frozen") {
        // Written only when something is frozen or bounded: older checkpoints read as they were.
        std::size_t count = 0;
        // The count is checked before the resize, so a damaged line that claims a billion entries
        // cannot ask for the memory to hold them.
        ok = words.next(count) && count <= static_cast<std::size_t>(FIT_PARAMETER_COUNT);
        o.frozen.resize(ok ? count : 0);
        // Once one index fails, the && stops further reads and the line stays refused.
        for (int& index : o.frozen) ok = ok && words.next(index) && validIndex(index);
    } else if (key == "bounds") {
        std::size_t count = 0;
        ok = words.next(count) && count <= static_cast<std::size_t>(FIT_PARAMETER_COUNT);
        o.bounds.resize(ok ? count : 0);
        // The lowest must not exceed the highest because adamStep passes both to std::clamp, which
        // is undefined for a reversed range.
        for (auto& [index, range] : o.bounds) {
            ok = ok && words.next(index) && validIndex(index) && words.next(range.lowest) &&
                 words.next(range.highest) && range.lowest <= range.highest;
        }
    } else if (key == "positions") {
        ok = words.next(c.filter.skipPlies) && words.next(c.choice.share) &&
             words.next(c.choice.seed) && words.next(c.trainingPositions) &&
             words.next(c.heldOutPositions) && words.next(c.fingerprint);
    } else if (key == "k") {
        ok = words.next(s.k);
    } else if (key == "adam") {
        ok = words.next(s.steps);
    } else if (key == "values") {
        ok = words.next(s.values);
    } else if (key == "first") {
        ok = words.next(s.firstMoment);
    } else if (key == "second") {
        ok = words.next(s.secondMoment);
    } else if (key == "best") {
        ok = words.next(s.bestPass);
    } else if (key == "pass") {
        // Pass lines repeat, so they return before the duplicate check below. Their order is
        // checked instead: the number must equal the count of passes read so far, so the third
        // pass line has to say 2. This keeps a pass's number equal to its index in the vector,
        // which bestPass relies on.
        FitPass pass{};
        ok = readPass(words, pass) && pass.pass == static_cast<int>(s.passes.size());
        s.passes.push_back(pass);
        return ok && words.atEnd();
    }
    // A key given twice is malformed.
    return ok && words.atEnd() && seen.insert(key).second;
}

// What no fit writes: counts below zero, a K or a rate that is not positive,
// Adam's second moment (a mean of squares) below zero.
std::optional<std::string> impossibleValue(const FitCheckpoint& c) {
    // The tests written as !(x > 0) would refuse a NaN too, which x <= 0 would let through.
    const FitOptions& o = c.options;
    const FitState& s = c.state;
    if (o.maxPasses < 0 || o.patience < 0 || o.stepsPerPass < 0 || c.filter.skipPlies < 0)
        return "a negative pass, step or ply count";
    if (!(o.rate > 0) || o.penalty < 0) return "a rate or penalty out of range";
    if (!(c.choice.share >= 0 && c.choice.share < 1)) return "a held-out share out of range";
    // runPass may search for the next K between K / 1.5 and K * 1.5, a bracket that shrinks to
    // nothing at zero and turns around below it.
    if (!(s.k > 0)) return "a K that is not positive";
    // adamStep raises the count before using it as an exponent. From 0 the first exponent is 1,
    // but from -1 it would be 0, making the bias corrections 1 - 1 = 0 and dividing by them.
    if (s.steps < 0) return "a negative count of Adam's steps";
    // adamStep takes the square root of this moment.
    for (const double moment : s.secondMoment) {
        if (moment < 0) return "a negative second moment";
    }
    for (const FitPass& pass : s.passes) {
        if (!(pass.k > 0) || pass.seconds < 0 || pass.errors.training < 0 ||
            pass.errors.heldOut < 0)
            return "pass " + std::to_string(pass.pass) + " out of range";
    }
    return std::nullopt;
}

}  // namespace

// The state's `finished` flag is not written, so parseCheckpoint leaves it as a new FitState has
// it.
std::string checkpointText(const FitCheckpoint& c) {
    const FitOptions& o = c.options;
    const FitState& s = c.state;
    std::string text = std::string(FIRST_LINE) + '\n';
    text += line("options",
                 {std::to_string(o.maxPasses), std::to_string(o.patience),
                  std::to_string(o.stepsPerPass), exact(o.rate), exact(o.penalty),
                  std::to_string(o.pieceValues ? 1 : 0), std::to_string(o.extraTerms ? 1 : 0)});
    if (!o.frozen.empty()) {
        // The count goes first so that the reader can size its vector: parameters 3 and 7 give
        // "frozen 2 3 7".
        std::vector<std::string> frozen = {std::to_string(o.frozen.size())};
        for (const int index : o.frozen) frozen.push_back(std::to_string(index));
        text += line("frozen", frozen);
    }
    if (!o.bounds.empty()) {
        std::vector<std::string> bounds = {std::to_string(o.bounds.size())};
        for (const auto& [index, range] : o.bounds) {
            bounds.insert(bounds.end(), {std::to_string(index), std::to_string(range.lowest),
                                         std::to_string(range.highest)});
        }
        text += line("bounds", bounds);
    }
    text += line("positions", {std::to_string(c.filter.skipPlies), exact(c.choice.share),
                               std::to_string(c.choice.seed), std::to_string(c.trainingPositions),
                               std::to_string(c.heldOutPositions), std::to_string(c.fingerprint)});
    text += line("k", {exact(s.k)});
    text += line("adam", {std::to_string(s.steps)});
    // These are the real-valued parameters, with the fractions that the integer weights on the
    // pass lines have lost. Adam goes on from these and its two moments.
    text += arrayLine("values", s.values);
    text += arrayLine("first", s.firstMoment);
    text += arrayLine("second", s.secondMoment);
    text += line("best", {std::to_string(s.bestPass)});
    for (const FitPass& pass : s.passes) {
        text += "pass " + std::to_string(pass.pass) + ' ' + exact(pass.errors.training) + ' ' +
                exact(pass.errors.heldOut) + ' ' + exact(pass.k) + ' ' + exact(pass.seconds);
        for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
            (text += ' ') += std::to_string(fitParameter(pass.weights, index));
        }
        text += '\n';
    }
    return text;
}

std::optional<std::string> parseCheckpoint(std::istream& in, FitCheckpoint& checkpoint) {
    // Filled in place of the caller's checkpoint, which stays untouched on every failure.
    FitCheckpoint read;
    std::string text;
    // The comparison is exact, so even a carriage return left at the end of the line makes it
    // fail.
    if (!std::getline(in, text) || text != FIRST_LINE) return "not a fit checkpoint";
    std::set<std::string> seen;
    // Counts from 2 because the version line is already read.
    for (int number = 2; std::getline(in, text); ++number) {
        if (!readLine(text, read, seen)) {
            return "line " + std::to_string(number) + " is malformed: " + printableExcerpt(text);
        }
    }
    // Eight keys always, and the frozen and bounded parameters where there are any.
    constexpr std::size_t KEYS = 8;
    // `seen` holds only known keys, as readLine refuses others, and pass lines are not in it. So
    // the size alone shows whether the required ones are there: with both optional keys present,
    // 10 - 2 = 8.
    const std::size_t optional = seen.count("frozen") + seen.count("bounds");
    // There must be at least the starting pass, and bestPass must be a valid index into the
    // passes.
    if (seen.size() - optional != KEYS || read.state.passes.empty() || read.state.bestPass < 0 ||
        read.state.bestPass >= static_cast<int>(read.state.passes.size())) {
        return "the checkpoint is incomplete";
    }
    if (auto impossible = impossibleValue(read)) return "the checkpoint holds " + *impossible;
    checkpoint = read;
    return std::nullopt;
}

}  // namespace tarn
