/*
 * Turns files on disk into the training and held-out sets. readTrainingFile vets the path, looks
 * at the first bytes to tell the format, and hands the stream to readGames or readEpd. Both ask
 * setFor which set the next game or line belongs to and let the collectors append positions there,
 * while the counts keep the tally. The unit number in those counts runs on from file to file, so
 * the split depends on the order the files are read in. fingerprintOf hashes the finished sets,
 * order included.
 */
#include "fitting/training_files.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "files/text_files.h"
#include "fitting/epd.h"

namespace tarn {

namespace {

// An EPD line is a FEN and a few operations: far under this.
constexpr std::size_t EPD_LINE_LIMIT = 4096;

// SplitMix64's finaliser: every bit of the input moves every bit of the output.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// Each call uses up a unit number, so it must be made exactly once per game or parsed EPD line. It
// comes before the unit is known to be usable: a skipped game keeps its number, and the later ones
// stay in the sets they would have had anyway.
std::vector<TrainingPosition>& setFor(const HeldOutChoice& choice, TrainingCounts& counts,
                                      TrainingSets& sets) {
    return choice.holdsOut(counts.units++) ? sets.heldOut : sets.training;
}

void readGames(std::istream& in, Engine& engine, const PositionFilter& filter,
               const HeldOutChoice& choice, TrainingSets& sets, TrainingCounts& counts) {
    PgnReader reader(in);
    for (PgnGame game; reader.next(game);) {
        switch (collectPositions(game, engine, filter, setFor(choice, counts, sets))) {
            // The moves before the unreadable one were still used, so the game counts in both: ten
            // games used, two of them cut short, give games 10 and gamesCutShort 2.
            case GameUse::CUT_SHORT:
                ++counts.gamesCutShort;
                [[fallthrough]];
            case GameUse::USED:
                ++counts.games;
                break;
            case GameUse::NO_RESULT:
                ++counts.gamesWithoutResult;
                break;
            case GameUse::BAD_START:
                ++counts.gamesWithBadStart;
                break;
        }
    }
}

std::optional<std::string> readEpd(std::istream& in, const std::string& name, Engine& engine,
                                   const HeldOutChoice& choice, TrainingSets& sets,
                                   TrainingCounts& counts) {
    auto board = std::make_unique<Board>();
    std::string line;
    std::string error;
    bool cut = false;
    for (long long number = 1; getBoundedLine(in, line, EPD_LINE_LIMIT, cut); ++number) {
        // An error ends the file at once, but what earlier lines added to the sets and counts
        // stays there.
        if (cut) {
            return name + " line " + std::to_string(number) + ": longer than " +
                   std::to_string(EPD_LINE_LIMIT) + " bytes";
        }
        const std::optional<EpdPosition> epd = parseEpdLine(line, error);
        // error is tested first, since an empty epd alone means a line to pass over, which takes
        // no unit number. error is empty again at every call because a filled one leaves the
        // function.
        if (!error.empty()) return name + " line " + std::to_string(number) + ": " + error;
        if (!epd) continue;
        switch (collectEpdPosition(*epd, *board, engine, setFor(choice, counts, sets))) {
            case EpdUse::USED:
                ++counts.epdPositions;
                break;
            case EpdUse::NO_RESULT:
                ++counts.epdWithoutResult;
                break;
            case EpdUse::BAD_POSITION:
                ++counts.epdBad;
                break;
            case EpdUse::NOT_QUIET:
                ++counts.epdNotQuiet;
                break;
        }
    }
    return std::nullopt;
}

// Appends ", N what" where N is not 0.
void addCount(std::ostringstream& text, long long count, const char* what) {
    if (count > 0) text << "; " << count << ' ' << what;
}

}  // namespace

bool HeldOutChoice::holdsOut(std::uint64_t unit) const {
    if (share <= 0.0) return false;
    // The seed is mixed before the unit joins it. With a plain seed ^ unit, seed 1 with unit 2 and
    // seed 2 with unit 1 would both draw from 3, and seeds would largely reshuffle the same draws.
    const std::uint64_t drawn = mixed(mixed(seed) ^ unit);
    // The top 53 bits fit a double exactly and give a value from 0 up to but not including 1, so a
    // share of 1 holds out everything. A shifted value of 2^52 gives 0.5.
    return static_cast<double>(drawn >> 11) * 0x1.0p-53 < share;
}

std::string TrainingCounts::summary(std::size_t positions) const {
    std::ostringstream text;
    // With nothing read this still prints "0 games", so the line never starts with a comma. Three
    // games and two EPD positions give "3 games, 2 EPD positions, ...".
    if (games > 0 || epdPositions == 0) text << games << " games";
    if (epdPositions > 0) text << (games > 0 ? ", " : "") << epdPositions << " EPD positions";
    text << ", " << positions << " quiet positions";
    addCount(text, gamesWithoutResult, "games without a result skipped");
    addCount(text, gamesCutShort, "games cut short at an unreadable move");
    addCount(text, gamesWithBadStart, "games with a bad FEN skipped");
    addCount(text, epdWithoutResult, "EPD lines without a result skipped");
    addCount(text, epdBad, "EPD lines with an impossible position skipped");
    addCount(text, epdNotQuiet, "EPD positions in check or resolved into one skipped");
    return text.str();
}

std::optional<std::string> readTrainingFile(const std::filesystem::path& path, Engine& engine,
                                            const PositionFilter& filter,
                                            const HeldOutChoice& choice, TrainingSets& sets,
                                            TrainingCounts& counts) {
    // The overloads taking an error code report a failure as false instead of throwing, so it ends
    // in a returned reason.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "cannot read " + path.string();
    if (!std::filesystem::is_regular_file(path, error)) {
        return "cannot read " + path.string() + ": not a regular file";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path.string();
    char start[4096];
    in.read(start, sizeof start);
    const std::string_view head(start, static_cast<std::size_t>(in.gcount()));
    // Games and positions are text; a file of zeros (a sparse file, an image) is not.
    if (head.find('\0') != std::string_view::npos) {
        return "cannot read " + path.string() + ": not a text file";
    }
    const bool epd = looksLikeEpd(head);
    // A file shorter than the buffer leaves the stream failed at its end, and seekg does nothing
    // on a failed stream: without clear() the readers would find no text.
    in.clear();
    in.seekg(0);
    if (epd) return readEpd(in, path.string(), engine, choice, sets, counts);
    readGames(in, engine, filter, choice, sets, counts);
    return std::nullopt;
}

std::uint64_t fingerprintOf(const TrainingSets& sets) {
    // FNV-1a over the bytes that the fit reads of each position.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    };
    for (const std::vector<TrainingPosition>* set : {&sets.training, &sets.heldOut}) {
        // The size goes in ahead of the positions, so moving the last training position to the
        // front of the held-out set changes the hash although the positions follow in the same
        // order.
        const std::uint64_t size = set->size();
        add(&size, sizeof size);
        for (const TrainingPosition& position : *set) {
            // Field by field, not the struct as a whole, whose padding bytes could differ between
            // equal positions.
            add(position.pieces, sizeof position.pieces);
            add(position.colours, sizeof position.colours);
            add(&position.sideToMove, sizeof position.sideToMove);
            add(&position.plies, sizeof position.plies);
            add(&position.result, sizeof position.result);
        }
    }
    return hash;
}

}  // namespace tarn
