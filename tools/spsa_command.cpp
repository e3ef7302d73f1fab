// spsa: the modern search's constants tuned by games. Each iteration plays pairs
// of games (colours reversed, one opening a pair) between theta plus and theta
// minus a random perturbation and moves theta along the score difference.
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "files/text_files.h"
#include "game_options.h"
#include "game_workers.h"
#include "games/match_player.h"
#include "progress.h"
#include "spsa/spsa_run.h"

namespace tarn::tool {

namespace {

constexpr int SPSA_GAMES = 2000;
constexpr int SPSA_PAIRS = 3;
// Checkpoints are a few hundred kilobytes for thousands of iterations.
constexpr std::size_t CHECKPOINT_LIMIT = std::size_t{256} << 20;

// A run's settings. games is the total for the whole run, over resumed sessions too, not a count
// for one iteration.
struct SpsaOptions {
    std::string dir;
    int games = SPSA_GAMES;
    int pairs = SPSA_PAIRS;
    SpsaGains gains;
    GameLimitOptions limits;
    std::string openings = TARN_DATA_DIR "/openings.fen";

    int gamesAnIteration() const { return 2 * pairs; }
    // Rounds down, and games short of a full iteration are not played: 2000 games at 3 pairs is
    // 2000 / 6 = 333 iterations, 1998 games.
    int iterations() const { return games / gamesAnIteration(); }
};

// Reads left to right, and an option repeated among those handled here keeps its last value.
// spsaCommand relies on this when it appends new arguments to those of a checkpoint.
std::optional<std::string> readSpsaOptions(const Arguments& args, SpsaOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        // An argument that readGameOption takes needs no more work in this chain; an error it
        // reports is returned at the foot of the loop.
        if (readGameOption(args, i, options.limits, error)) {
        } else if (args[i] == "--dir" && i + 1 < args.size()) {
            // A --dir with nothing after it fails this branch's condition and ends as an
            // unexpected argument.
            options.dir = args[++i];
        } else if (args[i] == "--games") {
            error = readOption(args, i, options.games, 2, 10000000);
        } else if (args[i] == "--pairs") {
            error = readOption(args, i, options.pairs, 1, 1000);
        } else if (args[i] == "--a") {
            error = readOption(args, i, options.gains.a, 0.0, 1000.0);
        } else if (args[i] == "--c") {
            error = readOption(args, i, options.gains.c, 0.01, 100.0);
        } else if (args[i] == "--A") {
            error = readOption(args, i, options.gains.stability, 0.0, 1e6);
        } else if (args[i] == "--alpha") {
            error = readOption(args, i, options.gains.alpha, 0.0, 2.0);
        } else if (args[i] == "--gamma") {
            error = readOption(args, i, options.gains.gamma, 0.0, 2.0);
        } else if (args[i] == "--openings" && i + 1 < args.size()) {
            options.openings = args[++i];
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (options.dir.empty()) return "expected --dir DIR (or --resume DIR)";
    // Checked after the loop because --games and --pairs may come in either order. With 3 pairs,
    // --games 4 gives 4 / 6 = 0 iterations and is refused.
    if (options.iterations() < 1)
        return "--games " + std::to_string(options.games) + " is less than one iteration of " +
               std::to_string(options.gamesAnIteration()) + " games";
    return finishGameOptions(options.limits);
}

// Saves the run after an iteration. The checkpoint goes first, since it is the file --resume
// reads; the other two are derived from the same state and are written again after the next
// iteration. It carries the arguments as well, so that a resumed run can rebuild its options.
std::optional<std::string> writeRun(const SpsaOptions& options, const Arguments& arguments,
                                    const SpsaState& state) {
    const std::filesystem::path dir(options.dir);
    if (auto error =
            replaceFileOrFail(dir / "checkpoint.txt", spsaCheckpointText(arguments, state)))
        return error;
    if (auto error =
            replaceFileOrFail(dir / "paths.txt", spsaPathsText(state, options.gamesAnIteration())))
        return error;
    return replaceFileOrFail(
        dir / "tuned.txt", "# tarn-tool spsa, iteration " + std::to_string(state.iteration) + ", " +
                               std::to_string(state.games) + " games\n" +
                               searchConstantsText(roundedConstants(state.theta)));
}

// An iteration's games: engine 1 plays theta plus, engine 2 theta minus.
std::vector<WorkUnit> iterationUnits(const SpsaOptions& options, const SpsaState& state,
                                     const SpsaPerturbation& perturbation,
                                     const std::vector<std::string>& openings) {
    MatchPlayer plus;
    plus.search = SearchKind::MODERN;
    plus.constants = perturbation.plus;
    // Copied before the constants are replaced, so the two players differ in nothing but their
    // constants.
    MatchPlayer minus = plus;
    minus.constants = perturbation.minus;
    std::vector<WorkUnit> units;
    for (int pair = 0; pair < options.pairs; ++pair) {
        // Counts pairs over the whole run, so that the openings move on from one iteration to the
        // next: at 3 pairs, iteration 2 takes numbers 6, 7 and 8. Both games of a pair share the
        // number. It comes from state.iteration, so a resumed run continues in the list instead of
        // starting over.
        const auto opening =
            static_cast<std::size_t>(state.iteration) * static_cast<std::size_t>(options.pairs) +
            static_cast<std::size_t>(pair);
        for (const bool plusWhite : {true, false}) {
            GameOrder order;
            order.engine1White = plusWhite;
            order.whiteName = plusWhite ? "theta+" : "theta-";
            order.blackName = plusWhite ? "theta-" : "theta+";
            // Wraps round when the run has more pairs than openings. The list must not be empty
            // here; playSpsa checks that first.
            order.startFen = openings[opening % openings.size()];
            // Numbers the games over the whole run without gaps: at 3 pairs, iteration 2 has 12 to
            // 17, and its pair 1 with theta plus as Black is 12 + 2 + 1 = 15.
            const int index =
                state.iteration * options.gamesAnIteration() + 2 * pair + (plusWhite ? 0 : 1);
            units.push_back(
                toolGameUnit("Tarn spsa", index, plus, minus, options.limits.settings, order));
        }
    }
    return units;
}

// Plays from state.iteration up to the total. Nothing in the loop body moves the iteration on but
// applySpsaResult, the one call that can change state. A resumed run that has already reached its
// total plays nothing and prints the closing line.
int playSpsa(const SpsaOptions& options, const Arguments& arguments, SpsaState state,
             GameWorkers& workers) {
    // Openings and folder are settled before the first game, so that a wrong path does not cost an
    // iteration's play. A folder that already exists is no error to create_directories, as a
    // resumed run needs.
    std::vector<std::string> openings;
    if (auto error = readOpenings(options.openings, openings)) return fail(*error);
    if (openings.empty()) return fail("no openings in " + options.openings);
    std::error_code made;
    std::filesystem::create_directories(options.dir, made);
    if (made) return fail("cannot make " + options.dir + ": " + made.message());

    const int total = options.iterations();
    std::cout << "spsa: " << SEARCH_CONSTANTS.size() << " constants of the modern search; "
              << limitsText(options.limits.settings) << "; " << total << " iterations of "
              << options.pairs << " pairs; " << workers.count() << " workers; to " << options.dir
              << (state.iteration > 0 ? "; resumed at iteration " + std::to_string(state.iteration)
                                      : std::string())
              << std::endl;
    // Speed and time left are measured over this session alone: resumed at iteration 100, the
    // first report has played = 101 - 100 = 1, to match a clock that started just now.
    const int startIteration = state.iteration;
    Progress progress("iterations", total);
    while (state.iteration < total) {
        // Drawn from the state before the update, then used both for the games and for
        // applySpsaResult, so that theta moves along the direction that was really played.
        const SpsaPerturbation perturbation =
            spsaPerturbation(options.gains, state, options.limits.settings.seed);
        const auto units = iterationUnits(options, state, perturbation, openings);
        double difference = 0;
        // Engine 1 is theta plus with either colour, so the sign needs no look at who had White.
        // Draws add nothing: 3 wins, 1 loss and 2 draws make +2.
        const auto done = [&](const UnitDone& unit) {
            const GameOutcome outcome = unit.games.front().outcome;
            if (outcome == GameOutcome::ENGINE1_WON) difference += 1;
            if (outcome == GameOutcome::ENGINE2_WON) difference -= 1;
            return true;
        };
        // On failure the state is still that of the last finished iteration, as are the files on
        // disk, so --resume plays this iteration again from its start.
        if (auto error = workers.play(units, done)) return fail(*error);
        applySpsaResult(options.gains, perturbation, difference, static_cast<int>(units.size()),
                        state);
        if (auto error = writeRun(options, arguments, state)) return failRun(*error);
        const double seconds = progress.elapsed();
        const int played = state.iteration - startIteration;
        // The floor keeps the division defined when the clock has not yet advanced.
        const double rate = played * options.gamesAnIteration() / std::max(seconds, 1e-9);
        // Mean time per iteration times those remaining: 10 played in 50 seconds with 90 to go
        // gives 450 seconds. played is at least 1 here, because applySpsaResult has run.
        const double left = seconds / played * (total - state.iteration);
        progress.show("iteration " + std::to_string(state.iteration) + '/' + std::to_string(total) +
                          ", " + std::to_string(state.games) + " games, " +
                          formatNumber("%.2f", rate) + " games/s, " + Progress::clockText(seconds) +
                          " taken, " + Progress::clockText(left) + " left",
                      state.iteration == total);
    }
    std::cout << state.games << " games; the tuned constants in "
              << (std::filesystem::path(options.dir) / "tuned.txt").string() << '\n';
    return 0;
}

}  // namespace

int spsaCommand(const Arguments& args) {
    SpsaOptions options;
    // On --resume readSpsaCheckpoint has to replace this copy, since readSpsaOptions has no branch
    // for --resume.
    Arguments arguments = args;
    SpsaState state = startingSpsaState();
    // --resume DIR: the run's own arguments from its checkpoint; --games, --jobs or
    // --mpi given now extend it or move it to other workers.
    if (!args.empty() && args[0] == "--resume") {
        if (args.size() < 2) return fail("expected --resume DIR");
        const std::filesystem::path checkpoint = std::filesystem::path(args[1]) / "checkpoint.txt";
        std::string text;
        if (auto error = readWholeRegularFile(checkpoint, CHECKPOINT_LIMIT, text))
            return fail(*error);
        if (auto error = readSpsaCheckpoint(text, arguments, state))
            return fail(checkpoint.string() + ": " + *error);
        // Put after the checkpoint's own arguments so that they win: a stored --games 2000
        // followed by --games 4000 runs to 4000. The joined list is what writeRun stores next, so
        // the change lasts through later resumes. With nothing after DIR the range is empty.
        arguments.insert(arguments.end(), args.begin() + 2, args.end());
    }
    if (const auto error = readSpsaOptions(arguments, options)) return fail(*error);
    return runWithGameWorkers(options.limits, [&](GameWorkers& workers) {
        return playSpsa(options, arguments, state, workers);
    });
}

}  // namespace tarn::tool
