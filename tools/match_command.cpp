// match: two players (a search and its weights) in pairs of games with colours reversed, with Elo
// and SPRT.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "commands.h"
#include "game_options.h"
#include "local_units.h"
#include "progress.h"
#include "tuning/match_game.h"
#include "tuning/match_player.h"
#include "tuning/match_statistics.h"
#include "workers/ordered_output.h"

namespace tarn::tool {

namespace {

struct MatchOptions {
    NamedPlayer players[2];
    int games = 200;
    std::optional<Sprt> sprt;
    GameLimitOptions limits;
    std::string openings = TARN_DATA_DIR "/openings.fen";
    std::string out = "match.pgn";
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
            error = readOption(args, i, options.games, 2, 10000000);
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
    options.games += options.games % 2;
    return finishGameOptions(options.limits);
}

// A game for A (engine 1); a game stopped unfinished counts as a draw, as in "test".
void count(MatchScore& score, GameOutcome outcome) {
    if (outcome == GameOutcome::ENGINE1_WON) {
        ++score.wins;
    } else if (outcome == GameOutcome::ENGINE2_WON) {
        ++score.losses;
    } else {
        ++score.draws;
    }
}

std::string scoreLine(const MatchScore& score, const std::optional<Sprt>& sprt) {
    const EloEstimate elo = eloEstimate(score);
    char text[160];
    std::snprintf(text, sizeof text, "+%d =%d -%d, Elo %+.1f [%+.1f, %+.1f]", score.wins,
                  score.draws, score.losses, elo.elo, elo.lower, elo.upper);
    std::string line = text;
    if (sprt) {
        std::snprintf(text, sizeof text, ", LLR %.2f (%.2f, %.2f)", sprt->logLikelihoodRatio(score),
                      sprt->lowerBound(), sprt->upperBound());
        line += text;
    }
    return line;
}

}  // namespace

int matchCommand(const Arguments& args) {
    MatchOptions options;
    if (const auto error = readMatchOptions(args, options)) return fail(*error);
    std::vector<std::string> openings;
    if (auto error = readOpenings(options.openings, openings)) return fail(*error);
    std::ofstream pgn(options.out, std::ios::trunc);
    if (!pgn) return fail("cannot write " + options.out);
    const NamedPlayer& a = options.players[0];
    const NamedPlayer& b = options.players[1];
    std::cout << "match: " << a.name << " vs " << b.name << "; "
              << limitsText(options.limits.settings) << "; " << options.games
              << " games in pairs from " << options.openings << " (" << openings.size()
              << " positions); " << options.limits.jobs << " workers; to " << options.out
              << std::endl;

    // Game 2k and 2k + 1 share opening k, A (engine 1) white in the first.
    std::vector<WorkUnit> units;
    for (int g = 0; g < options.games; ++g) {
        GameOrder order;
        order.engine1White = g % 2 == 0;
        order.whiteName = order.engine1White ? a.name : b.name;
        order.blackName = order.engine1White ? b.name : a.name;
        order.startFen = openings[static_cast<std::size_t>(g / 2) % openings.size()];
        units.push_back(
            matchUnit("Tarn match", g, a.player, b.player, options.limits.settings, order));
    }
    OrderedOutput records(pgn);
    MatchScore score;
    SprtDecision decision = SprtDecision::CONTINUE;
    Progress progress("games", options.games);
    const auto done = [&](const UnitDone& unit) {
        const GameRecord& record = unit.games.front();
        count(score, record.outcome);
        records.add(static_cast<int>(unit.unit), record.pgn);
        progress.update(score.games(), scoreLine(score, options.sprt));
        if (options.sprt) decision = options.sprt->decide(score);
        return decision == SprtDecision::CONTINUE;
    };
    if (auto error = playUnitsLocally(options.limits.jobs, units, done)) return fail(*error);
    records.flush();
    pgn.close();

    std::cout << a.name << " vs " << b.name << ": " << score.games() << " games, "
              << scoreLine(score, options.sprt) << '\n';
    if (options.sprt) {
        std::cout << "SPRT [" << options.sprt->elo0 << ", " << options.sprt->elo1
                  << "], alpha = beta = 0.05: " << decisionText(decision) << '\n';
    }
    return 0;
}

}  // namespace tarn::tool
