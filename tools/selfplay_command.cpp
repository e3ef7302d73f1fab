// selfplay: games of one weight set against itself, in parallel, as the tuner's data.
#include <iostream>
#include <sstream>

#include "commands.h"
#include "game_options.h"
#include "game_workers.h"
#include "games/game_record.h"
#include "games/match_game.h"
#include "games/pgn.h"
#include "games/record_file.h"
#include "nnue/network_file.h"
#include "progress.h"
#include "workers/ordered_output.h"

namespace tarn::tool {

namespace {

// Plays a number of games in which the same player has both sides, and stores them as PGN. The
// options are checked in full before workers start. Then a unit of work is made for each game,
// with its start fixed by its number, and the workers play them in whatever order they finish. A
// callback counts the moves, passes each record to an ordered writer and moves the progress line
// on. A write error is kept in a shared variable, which the callback reports to the workers and
// the run checks at the end.
struct SelfPlayOptions {
    int games = 0;
    std::string out;
    GameLimitOptions limits;
    int randomPlies = 8;
    std::string openings;
    MatchPlayer player;
    // Whether --search named the search, which the players' names then say.
    bool searchNamed = false;
};

std::optional<std::string> readSelfPlayOptions(const Arguments& args, SelfPlayOptions& options) {
    bool haveCount = false;
    bool randomPliesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        // The body is empty because readGameOption has already dealt with the argument; a bad
        // value is left in `error`, which is tested below the chain.
        if (readGameOption(args, i, options.limits, error)) {
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (args[i] == "--openings" && i + 1 < args.size()) {
            options.openings = args[++i];
        } else if (args[i] == "--random-plies") {
            error = readOption(args, i, options.randomPlies, 0, 40);
            randomPliesGiven = true;
        } else if (args[i] == "--weights") {
            error = readWeightsOption(args, i, options.player.weights);
        } else if (args[i] == "--net" && i + 1 < args.size()) {
            options.player.network = args[++i];
            options.player.search = SearchKind::MODERN;
            options.searchNamed = true;
            // Loaded to find a bad file before any game starts, then dropped: the player keeps the
            // path, not the network.
            nnue::Network network;
            error = nnue::loadNetwork(options.player.network, network);
        } else if (args[i] == "--search" && i + 1 < args.size()) {
            const auto search = searchKindNamed(args[++i]);
            if (!search) return "bad value '" + args[i] + "' for --search (classic or modern)";
            options.player.search = *search;
            options.searchNamed = true;
        } else if (!haveCount && !args[i].starts_with("--")) {
            // The one argument without dashes is the game count; a second one falls through to the
            // error below.
            const auto games = readNumber(args[i], 1, 10000000);
            if (!games) return "bad game count '" + args[i] + "' (1 to 10000000)";
            options.games = *games;
            haveCount = true;
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (!haveCount || options.out.empty()) return "expected N --out FILE.pgn";
    // Openings from a file take no random plies: one of the two would be ignored.
    if (randomPliesGiven && !options.openings.empty())
        return "--openings and --random-plies cannot be given together";
    return finishGameOptions(options.limits);
}

// Game i's start: an opening of the file in turn, or random moves of its own seed.
GameStart startOf(const SelfPlayOptions& options, const std::vector<std::string>& openings, int i) {
    // Openings are reused in a circle: with 3 of them, game 4 starts from index 4 % 3 = 1.
    if (!openings.empty()) return {openings[static_cast<std::size_t>(i) % openings.size()], {}};
    // Seed and game number alone decide the start, whichever worker plays the game: with seed 100,
    // game 5 draws its moves from 105.
    return randomStart(options.limits.settings.seed + static_cast<std::uint32_t>(i),
                       options.randomPlies);
}

// The moves of a game record.
long long movesIn(const std::string& record) {
    // Reads the finished PGN back to count its moves, which the run reports as positions.
    std::istringstream in(record);
    PgnReader reader(in);
    PgnGame game;
    reader.next(game);
    return static_cast<long long>(game.moves.size());
}

// The run on rank 0 or on this machine.
int playSelfPlay(const SelfPlayOptions& options, GameWorkers& workers) {
    // The openings are read before the output is opened, so a bad openings file does not disturb
    // games already stored there.
    std::vector<std::string> openings;
    if (!options.openings.empty()) {
        if (auto error = readOpenings(options.openings, openings)) return fail(*error);
    }
    std::optional<RecordFile> pgn;
    if (auto error = RecordFile::open(options.out, pgn)) return fail(*error);

    const std::string playerName =
        options.searchNamed ? "Tarn " + std::string(nameOf(options.player.search)) : "Tarn";
    std::cout << "selfplay: " << playerName << "; " << limitsText(options.limits.settings) << "; "
              << options.games << " games; " << workers.count() << " workers; to " << options.out;
    if (!pgn->keptAside().empty()) {
        std::cout << " (the games it held kept as " << pgn->keptAside().string() << ')';
    }
    // Flushes, so that the heading is visible before the long run and not after it.
    std::cout << std::endl;
    std::vector<WorkUnit> units;
    // The units are built in game order, which ties a unit's index to its game; the ordered writer
    // below relies on these numbers starting at 0 without gaps.
    for (int i = 0; i < options.games; ++i) {
        const GameStart start = startOf(options, openings, i);
        GameOrder order;
        order.whiteName = playerName;
        order.blackName = playerName;
        order.startFen = start.fen;
        order.startMoves = start.moves;
        units.push_back(toolGameUnit("Tarn selfplay", i, options.player, options.player,
                                     options.limits.settings, order));
    }
    // Records in game order: each goes to the file once all before it are there, and
    // on its own, so that a failed write takes back that record only.
    std::optional<std::string> writeError;
    OrderedOutput records([&](const std::string& text) {
        // Runs whenever a record's turn comes, possibly several times for one arrival. If game 0
        // arrives after 1 and 2, all three are written then, each with an append of its own.
        writeError = pgn->append(text);
        return !writeError;
    });
    int finished = 0;
    long long plies = 0;
    Progress progress("games", options.games);
    // Called with finished units in the order of arrival, so the progress counts games played,
    // which may be ahead of the games written. Each unit holds one game, hence front().
    const auto done = [&](const UnitDone& unit) {
        const GameRecord& record = unit.games.front();
        plies += movesIn(record.pgn);
        records.add(static_cast<int>(unit.unit), record.pgn);
        progress.update(++finished, std::to_string(plies) + " positions");
        return !writeError;
    };
    if (auto error = workers.play(units, done)) return fail(*error);
    // Records still waiting behind a missing game are handed on here. This can write too, so the
    // error is tested after it.
    records.flush();
    if (writeError) return failRun(*writeError);
    std::cout << options.games << " games, " << plies << " positions in "
              << Progress::clockText(progress.elapsed()) << " to " << options.out << '\n';
    return 0;
}

}  // namespace

int selfplayCommand(const Arguments& args) {
    SelfPlayOptions options;
    if (const auto error = readSelfPlayOptions(args, options)) return fail(*error);
    // The lambda holds `options` by reference, which works because they live in this frame until
    // the call returns the run's status.
    return runWithGameWorkers(options.limits,
                              [&](GameWorkers& workers) { return playSelfPlay(options, workers); });
}

}  // namespace tarn::tool
