// match: two players (a search and its weights) in pairs of games with colours
// reversed, with Elo and SPRT on the pairs.
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "game_options.h"
#include "game_workers.h"
#include "games/match_game.h"
#include "games/match_player.h"
#include "games/record_file.h"
#include "progress.h"
#include "reports/match_statistics.h"

namespace tarn::tool {

namespace {

// Games without --games: a fixed match, or the cap of an SPRT that does not decide.
constexpr int MATCH_GAMES = 200;
constexpr int SPRT_GAME_CAP = 20000;

struct MatchOptions {
    NamedPlayer players[2];
    std::optional<int> games;
    std::optional<Sprt> sprt;
    GameLimitOptions limits;
    std::string openings = TARN_DATA_DIR "/openings.fen";
    std::string out = "match.pgn";

    int gameCount() const { return games.value_or(sprt ? SPRT_GAME_CAP : MATCH_GAMES); }
};

std::optional<std::string> readSprt(const Arguments& args, std::size_t& i, MatchOptions& options) {
    if (i + 2 >= args.size()) return "--sprt needs ELO0 ELO1";
    const auto elo0 = readNumber(args[i + 1], -1000, 1000);
    const auto elo1 = readNumber(args[i + 2], -1000, 1000);
    if (!elo0 || !elo1 || *elo0 >= *elo1) return "bad --sprt bounds (ELO0 < ELO1, integers)";
    options.sprt = Sprt{static_cast<double>(*elo0), static_cast<double>(*elo1)};
    i += 2;
    return std::nullopt;
}

std::optional<std::string> readMatchOptions(const Arguments& args, MatchOptions& options) {
    int named = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (readGameOption(args, i, options.limits, error)) {
        } else if (args[i] == "--games") {
            int games = 0;
            error = readOption(args, i, games, 2, 10000000);
            // Whole pairs.
            options.games = games + games % 2;
        } else if (args[i] == "--sprt") {
            error = readSprt(args, i, options);
        } else if (args[i] == "--openings" && i + 1 < args.size()) {
            options.openings = args[++i];
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (named < 2 && !args[i].starts_with("--")) {
            error = loadMatchPlayer(args[i], options.players[named++]);
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (named < 2) {
        return "expected A B (each [classic:|modern:] and default, a weights file or a population "
               "file)";
    }
    if (options.players[0].name == options.players[1].name) options.players[1].name += " 2";
    return finishGameOptions(options.limits);
}

void printSettings(const MatchOptions& options, std::size_t openings, int workers,
                   const std::filesystem::path& keptAside) {
    std::cout << "match: " << options.players[0].name << " vs " << options.players[1].name << "; "
              << limitsText(options.limits.settings) << "; ";
    if (options.sprt) {
        std::cout << "SPRT [" << options.sprt->elo0 << ", " << options.sprt->elo1
                  << "] (alpha = beta = 0.05) on pairs, at most " << options.gameCount()
                  << " games";
    } else {
        std::cout << options.gameCount() << " games";
    }
    std::cout << " in pairs from " << options.openings << " (" << openings << " positions); "
              << workers << " workers; to " << options.out
              << (keptAside.empty() ? ""
                                    : " (the games it held kept as " + keptAside.string() + ")")
              << std::endl;
}

// The run on rank 0 or on this machine.
int playMatch(const MatchOptions& options, GameWorkers& workers) {
    std::vector<std::string> openings;
    if (auto error = readOpenings(options.openings, openings)) return fail(*error);
    // A file of earlier games is kept aside, and the settings line says so.
    std::optional<RecordFile> pgn;
    if (auto error = RecordFile::open(options.out, pgn)) return fail(*error);
    const NamedPlayer& a = options.players[0];
    const NamedPlayer& b = options.players[1];
    printSettings(options, openings.size(), workers.count(), pgn->keptAside());

    // Game 2k and 2k + 1 share opening k, A (engine 1) white in the first.
    std::vector<WorkUnit> units;
    for (int g = 0; g < options.gameCount(); ++g) {
        GameOrder order;
        order.engine1White = g % 2 == 0;
        order.whiteName = order.engine1White ? a.name : b.name;
        order.blackName = order.engine1White ? b.name : a.name;
        order.startFen = openings[static_cast<std::size_t>(g / 2) % openings.size()];
        units.push_back(
            toolGameUnit("Tarn match", g, a.player, b.player, options.limits.settings, order));
    }
    PairedScore score;
    SprtDecision decision = SprtDecision::CONTINUE;
    Progress timer("games", options.gameCount());
    int finished = 0;
    std::optional<std::string> writeError;
    const auto done = [&](const UnitDone& unit) {
        const GameRecord& record = unit.games.front();
        // Whole records as the games finish, so that a stopped run keeps them.
        if ((writeError = pgn->append(record.pgn))) return false;
        ++finished;
        if (!score.add(static_cast<int>(unit.unit), record.outcome)) return true;
        if (options.sprt) decision = options.sprt->decide(score.pairs());
        std::cout << "pairs " << score.pairs().pairs() << ", games " << finished << '/'
                  << options.gameCount() << ", " << Progress::clockText(timer.elapsed()) << ": "
                  << scoreText(score, options.sprt) << std::endl;
        return decision == SprtDecision::CONTINUE;
    };
    if (auto error = workers.play(units, done)) return fail(*error);
    if (writeError) return failRun(*writeError);

    std::cout << a.name << " vs " << b.name << ": " << score.games().games() << " games, "
              << scoreText(score, options.sprt) << '\n';
    if (score.waitingGames() > 0) {
        std::cout << score.waitingGames()
                  << " more finished games in the file wait for their pair and are not counted\n";
    }
    if (options.sprt) {
        std::cout << "SPRT [" << options.sprt->elo0 << ", " << options.sprt->elo1
                  << "], alpha = beta = 0.05: " << decisionText(decision);
        if (decision == SprtDecision::CONTINUE) {
            std::cout << " within the cap of " << options.gameCount() << " games";
        }
        std::cout << '\n';
    }
    return 0;
}

}  // namespace

int matchCommand(const Arguments& args) {
    MatchOptions options;
    if (const auto error = readMatchOptions(args, options)) return fail(*error);
    return runWithGameWorkers(options.limits,
                              [&](GameWorkers& workers) { return playMatch(options, workers); });
}

}  // namespace tarn::tool
