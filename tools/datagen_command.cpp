// datagen: self-play positions with the search's score and the game's result, the
// training data of a network; resumable, in game order whatever the workers.
#include <array>
#include <iostream>
#include <map>

#include "commands.h"
#include "files/text_files.h"
#include "game_options.h"
#include "game_workers.h"
#include "games/game_record.h"
#include "games/match_player.h"
#include "progress.h"
#include "training/packed_position_file.h"
#include "uci/shipped_weights.h"

namespace tarn::tool {

namespace {

// Turns numbered self-play games into one file of packed positions. The options are checked before
// the workers start, then generate opens the data file and hands it to a DataRun, which sends out
// batches of games and takes each finished one through a callback. Games that finish early wait in
// a map until their turn, so the file grows strictly by game number. The count of games written
// drives everything: the next batch, the next game allowed into the file and the point where a
// resumed run goes on. For that to hold, data must reach the file before the progress file counts
// it.
constexpr std::int64_t DEFAULT_NODES = 5000;
// The largest value, not zero or -1, so that the min in play and the comparisons in finished work
// on an absent target without a special case.
constexpr long long NO_TARGET = std::numeric_limits<long long>::max();
// Units handed to the workers at a time, per worker: few enough to hold in memory,
// enough that the wait for a batch's last game costs little.
constexpr int UNITS_PER_WORKER = 64;
// The first line of the progress file; readProgress compares it whole, so changing it makes
// existing progress files unreadable.
constexpr const char* PROGRESS_HEADER = "tarn-tool datagen progress";

// A target left at NO_TARGET was not given; readDataGenOptions lets a run through only with at
// least one of the two set.
struct DataGenOptions {
    std::string out;
    long long games = NO_TARGET;
    long long positions = NO_TARGET;
    GameLimitOptions limits;
    int randomPlies = 8;
    std::string openings;
    NamedPlayer player{"modern tuned (built in)", {shippedWeights(), SearchKind::MODERN}};
    bool resume = false;
};

// Fills options from the arguments and returns the reason when they are refused. Checks that
// involve several options wait until after the loop, so the order of the arguments does not
// matter.
std::optional<std::string> readDataGenOptions(const Arguments& args, DataGenOptions& options) {
    bool randomPliesGiven = false;
    bool limitGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        // Stays bound to the option's own word while the readers below move i on to its value.
        const std::string& name = args[i];
        if (readGameOption(args, i, options.limits, error)) {
            // Only these options set a limit of their own; after any other game option the default
            // node count still applies.
            limitGiven = limitGiven || name == "--nodes" || name == "--depth" || name == "--time" ||
                         name == "--move-time" || name == "--tc";
        } else if (name == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (name == "--games") {
            // The upper bound stops one short of NO_TARGET, so a target that was given cannot be
            // mistaken for none.
            error = readOption(args, i, options.games, 1LL, NO_TARGET - 1);
        } else if (name == "--positions") {
            error = readOption(args, i, options.positions, 1LL, NO_TARGET - 1);
        } else if (name == "--openings" && i + 1 < args.size()) {
            options.openings = args[++i];
        } else if (name == "--random-plies") {
            error = readOption(args, i, options.randomPlies, 0, 40);
            randomPliesGiven = true;
        } else if (name == "--player" && i + 1 < args.size()) {
            error = loadMatchPlayer(args[++i], options.player);
        } else if (name == "--resume") {
            options.resume = true;
        } else {
            return "unexpected argument '" + name + "'";
        }
        if (error) return error;
    }
    if (options.out.empty()) return "expected --out FILE.bin";
    // The positions' scores are Tarn's own searches' scores.
    if (options.player.player.outside) return "datagen plays Tarn's own searches, not uci: players";
    if (options.games == NO_TARGET && options.positions == NO_TARGET)
        return "expected --games N or --positions P (or both: whichever comes first)";
    // The default of 8 random plies does not conflict with --openings; only a count given
    // explicitly does.
    if (randomPliesGiven && !options.openings.empty())
        return "--openings and --random-plies cannot be given together";
    // Has to come before finishGameOptions, which gets the limits in their final form.
    if (!limitGiven) options.limits.settings.nodes = DEFAULT_NODES;
    return finishGameOptions(options.limits);
}

// What makes the games: a resumed run must be given the same.
std::string settingsText(const DataGenOptions& options) {
    // The targets are left out of this text on purpose of resuming: a run stopped at 1000 games
    // can go on with --games 2000.
    const std::string starts = options.openings.empty()
                                   ? std::to_string(options.randomPlies) + " random plies"
                                   : "openings " + options.openings;
    return options.player.name + "; " + limitsText(options.limits.settings) + "; " + starts;
}

// How far a run has come: the games played and the positions they wrote, in the
// sidecar file beside the data, replaced whole after each game that reaches the data.
struct DataProgress {
    long long games = 0;
    long long positions = 0;
};

std::filesystem::path progressPath(const std::string& out) {
    return out + ".progress";
}

// Four lines, each closed by a newline; readProgress depends on this order and on the last
// newline.
std::string progressText(const std::string& settings, const DataProgress& progress) {
    return std::string(PROGRESS_HEADER) + "\nsettings " + settings + "\ngames " +
           std::to_string(progress.games) + "\npositions " + std::to_string(progress.positions) +
           "\n";
}

// Accepts only a file with exactly the lines progressText writes and the same settings text;
// progress stays untouched on failure.
std::optional<std::string> readProgress(const DataGenOptions& options, DataProgress& progress) {
    const std::filesystem::path path = progressPath(options.out);
    const auto text = readRegularFile(path, 1 << 16);
    if (!text) return "cannot resume: no " + path.string();
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> read;
        std::size_t start = 0;
        // Text after the last newline is dropped, so a file cut off inside its positions line
        // yields three lines and counts as damaged.
        for (std::size_t end; (end = text->find('\n', start)) != std::string::npos;
             start = end + 1) {
            read.push_back(text->substr(start, end - start));
        }
        return read;
    }();
    // Gives the number after the key and one space, or nothing when the key differs or the number
    // is malformed or out of range.
    const auto number = [](const std::string& line, const std::string& key) {
        return line.starts_with(key + ' ')
                   ? readNumber<long long>(line.substr(key.size() + 1), 0, NO_TARGET - 1)
                   : std::nullopt;
    };
    const auto games = lines.size() == 4 ? number(lines[2], "games") : std::nullopt;
    const auto positions = lines.size() == 4 ? number(lines[3], "positions") : std::nullopt;
    if (lines.size() != 4 || lines[0] != PROGRESS_HEADER || !games || !positions)
        return "cannot resume: " + path.string() + " is damaged";
    const std::string settings = settingsText(options);
    if (lines[1] != "settings " + settings) {
        // Skips the 9 characters of "settings "; the min keeps substr from throwing when the line
        // is shorter than that.
        return "cannot resume " + options.out + ": it was made with other settings (" +
               lines[1].substr(std::min<std::size_t>(9, lines[1].size())) + ")";
    }
    progress = {*games, *positions};
    return std::nullopt;
}

// The positions of each result among those written, for the closing line.
struct ResultBalance {
    std::array<long long, 3> counts{};

    void add(const std::string& records) {
        for (std::size_t at = 0; at + PACKED_POSITION_BYTES <= records.size();
             at += PACKED_POSITION_BYTES) {
            // Byte 26 of a record holds the result: 0 for a black win, 1 for a draw, 2 for a white
            // win, as text() reads the counts. Other values are not counted.
            const auto result = static_cast<std::uint8_t>(records[at + 26]);
            if (result < counts.size()) ++counts[result];
        }
    }
    // Counts of 1, 1 and 2 give "1-0 50.0%, 1/2-1/2 25.0%, 0-1 25.0%"; with nothing counted each
    // share is 0.0%.
    std::string text() const {
        const long long total = counts[0] + counts[1] + counts[2];
        const auto share = [&](long long count) {
            return formatNumber("%.1f", total > 0 ? 100.0 * static_cast<double>(count) /
                                                        static_cast<double>(total)
                                                  : 0.0) +
                   "%";
        };
        return "1-0 " + share(counts[2]) + ", 1/2-1/2 " + share(counts[1]) + ", 0-1 " +
               share(counts[0]);
    }
};

class DataRun {
  public:
    // Keeps references to options and data, so both must outlive the run. The timer's total is
    // what remains after a resume, in positions when that target is given, else in games, and
    // showProgress must report in the same unit.
    DataRun(const DataGenOptions& options, std::vector<std::string> openings,
            PackedPositionWriter& data, const DataProgress& progress)
        : options_(options),
          settings_(settingsText(options)),
          openings_(std::move(openings)),
          data_(data),
          progress_(progress),
          resumed_(progress),
          timer_(options.positions != NO_TARGET ? "positions" : "games",
                 (options.positions != NO_TARGET ? options.positions - progress.positions
                                                 : options.games - progress.games)) {}

    // Plays batches of games until a target is met; the reason when it cannot go on.
    std::optional<std::string> play(GameWorkers& workers) {
        while (!finished()) {
            // With 4 workers a batch is 256 games, or fewer when the games target is nearer.
            const long long batch =
                std::min<long long>(options_.games - progress_.games,
                                    static_cast<long long>(UNITS_PER_WORKER) * workers.count());
            std::vector<WorkUnit> units;
            for (long long g = progress_.games; g < progress_.games + batch; ++g) {
                units.push_back(unitOf(g));
            }
            waiting_.clear();
            if (auto error = workers.play(units, [&](const UnitDone& done) { return take(done); }))
                return error;
            // The callback can only say stop, so a failed write leaves its reason in writeError_
            // and is picked up here.
            if (writeError_) return writeError_;
        }
        timer_.clear();
        return std::nullopt;
    }

    // Totals cover the whole file, while the rate and the balance cover this run: resumed at 1000
    // positions and ended at 1600 after 20 seconds, it reports 600 positions and 30 positions/s.
    std::string summary() const {
        const double seconds = timer_.elapsed();
        const long long made = progress_.positions - resumed_.positions;
        return std::to_string(progress_.games) + " games, " + std::to_string(progress_.positions) +
               " positions in " + options_.out + "; this run " + std::to_string(made) +
               " positions (" + balance_.text() + ") in " + Progress::clockText(seconds) + ", " +
               formatNumber("%.0f", seconds > 0 ? static_cast<double>(made) / seconds : 0.0) +
               " positions/s";
    }

  private:
    // Checked between whole games, so the positions target can be overshot: with 990 of 1000
    // written, a game of 40 positions ends the run at 1030.
    bool finished() const {
        return progress_.games >= options_.games || progress_.positions >= options_.positions;
    }

    // The start depends only on the game's number and the options, never on the worker or on
    // timing, so a resumed run continues the same sequence. With 5 openings, game 12 starts from
    // opening 2; without openings the number is added to the seed.
    WorkUnit unitOf(long long game) const {
        const int index = static_cast<int>(game);
        GameStart start;
        if (!openings_.empty()) {
            start = {openings_[static_cast<std::size_t>(game) % openings_.size()], {}};
        } else {
            start = randomStart(options_.limits.settings.seed + static_cast<std::uint32_t>(index),
                                options_.randomPlies);
        }
        GameOrder order;
        order.whiteName = options_.player.name;
        order.blackName = options_.player.name;
        order.startFen = start.fen;
        order.startMoves = start.moves;
        WorkUnit unit = toolGameUnit("Tarn datagen", index, options_.player.player,
                                     options_.player.player, options_.limits.settings, order);
        unit.kind = GameKind::DATA;
        return unit;
    }

    // A finished game waits for those before it; whole games reach the file in order,
    // each followed by the progress file. False once the run is to stop.
    bool take(const UnitDone& done) {
        // The unit's id serves as the game number here, and a data unit carries a single game, so
        // front() is all of it.
        waiting_[static_cast<long long>(done.unit)] = done.games.front().positions;
        // write advances progress_.games, so each lookup asks for the following game. If game 6
        // arrives while 5 is due, it waits; when 5 arrives, both are written in turn.
        for (auto next = waiting_.find(progress_.games); next != waiting_.end() && !finished();
             next = waiting_.find(progress_.games)) {
            if (!write(next->second)) return false;
            waiting_.erase(next);
        }
        return !finished();
    }

    // Appends one game's records and counts them. A game without positions still counts as a game,
    // or the ones after it would wait forever.
    bool write(const std::string& records) {
        std::vector<PackedPosition> positions;
        for (std::size_t at = 0; at + PACKED_POSITION_BYTES <= records.size();
             at += PACKED_POSITION_BYTES) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data() + at);
            positions.push_back(decodePosition(std::span<const std::uint8_t, PACKED_POSITION_BYTES>(
                bytes, PACKED_POSITION_BYTES)));
        }
        if ((writeError_ = data_.append(positions))) return false;
        // The sync precedes the progress file, so the counts there never run ahead of the data. A
        // stop in between leaves extra positions in the data, and a resume goes by the recorded
        // count.
        if ((writeError_ = data_.sync())) return false;
        ++progress_.games;
        progress_.positions += static_cast<long long>(positions.size());
        balance_.add(records);
        if ((writeError_ = replaceFileOrFail(progressPath(options_.out),
                                             progressText(settings_, progress_)))) {
            return false;
        }
        showProgress();
        return true;
    }

    void showProgress() {
        const double seconds = timer_.elapsed();
        const long long made = progress_.positions - resumed_.positions;
        const std::string rate =
            formatNumber("%.0f", seconds > 0 ? static_cast<double>(made) / seconds : 0.0);
        const bool byPositions = options_.positions != NO_TARGET;
        const long long done = byPositions ? made : progress_.games - resumed_.games;
        timer_.update(done, std::to_string(progress_.games) + " games, " +
                                std::to_string(progress_.positions) + " positions, " + rate +
                                " positions/s");
    }

    const DataGenOptions& options_;
    const std::string settings_;
    const std::vector<std::string> openings_;
    PackedPositionWriter& data_;
    DataProgress progress_;
    const DataProgress resumed_;
    // Finished games whose turn has not come, as packed records keyed by game number.
    std::map<long long, std::string> waiting_;
    std::optional<std::string> writeError_;
    ResultBalance balance_;
    Progress timer_;
};

// The run on rank 0 or on this machine.
int generate(const DataGenOptions& options, GameWorkers& workers) {
    std::vector<std::string> openings;
    if (!options.openings.empty()) {
        if (auto error = readOpenings(options.openings, openings)) return fail(*error);
    }
    DataProgress progress;
    if (options.resume) {
        if (auto error = readProgress(options, progress)) return fail(*error);
    }
    // A file of earlier positions is replaced, and the settings line says so.
    std::error_code ignored;
    // The size must be taken before create replaces the file. On failure file_size returns the
    // largest value, which the message below leaves out.
    const std::uintmax_t replaced =
        options.resume || !std::filesystem::is_regular_file(options.out, ignored)
            ? 0
            : std::filesystem::file_size(options.out, ignored);
    std::optional<PackedPositionWriter> data;
    if (auto error = options.resume
                         ? PackedPositionWriter::resume(
                               options.out, static_cast<std::uint64_t>(progress.positions), data)
                         : PackedPositionWriter::create(options.out, data)) {
        return fail(*error);
    }
    // Written before the first game, so an older progress file does not stay beside new data and a
    // run stopped early can still be resumed.
    if (!options.resume) {
        if (auto error = replaceFileOrFail(progressPath(options.out),
                                           progressText(settingsText(options), progress)))
            return failRun(*error);
    }
    const auto target = [](long long value) {
        return value == NO_TARGET ? std::string("no limit") : std::to_string(value);
    };
    std::cout << "datagen: " << settingsText(options) << "; games " << target(options.games)
              << ", positions " << target(options.positions) << "; " << workers.count()
              << " workers; to " << options.out;
    if (replaced > 0 && replaced != static_cast<std::uintmax_t>(-1)) {
        std::cout << " (replacing the " << replaced / PACKED_POSITION_BYTES
                  << " positions it held)";
    }
    if (options.resume) {
        std::cout << " (resumed after " << progress.games << " games, " << progress.positions
                  << " positions)";
    }
    // Flushes, so the settings are visible before the first game ends.
    std::cout << std::endl;
    DataRun run(options, std::move(openings), *data, progress);
    if (auto error = run.play(workers)) return failRun(*error);
    std::cout << run.summary() << '\n';
    return 0;
}

}  // namespace

int datagenCommand(const Arguments& args) {
    DataGenOptions options;
    if (const auto error = readDataGenOptions(args, options)) return fail(*error);
    return runWithGameWorkers(options.limits,
                              [&](GameWorkers& workers) { return generate(options, workers); });
}

}  // namespace tarn::tool
