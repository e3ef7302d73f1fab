// match: players (a search and its weights, or an outside UCI engine) in pairs
// of games with colours reversed, with Elo and SPRT on the pairs; two players,
// a gauntlet of the first against the others, or a round robin.
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "game_options.h"
#include "game_workers.h"
#include "games/match_game.h"
#include "games/match_player.h"
#include "games/opening_book.h"
#include "games/record_file.h"
#include "progress.h"
#include "reports/match_statistics.h"
#include "sprt_option.h"

namespace tarn::tool {

namespace {

// Games without --games: a fixed match, or the cap of an SPRT that does not decide.
constexpr int MATCH_GAMES = 200;
constexpr int SPRT_GAME_CAP = 20000;
// Plies of each game of a PGN book without --plies.
constexpr int BOOK_PLIES = 8;

struct MatchOptions {
    std::vector<NamedPlayer> players;
    bool roundRobin = false;
    std::optional<int> games;
    std::optional<Sprt> sprt;
    GameLimitOptions limits;
    std::string openings = TARN_DATA_DIR "/openings.fen";
    int plies = BOOK_PLIES;
    std::string out = "match.pgn";

    // Games of each pairing.
    int gameCount() const { return games.value_or(sprt ? SPRT_GAME_CAP : MATCH_GAMES); }
};

// Two players meet: engine 1 and engine 2 of their games, and their score.
struct Pairing {
    int first = 0;
    int second = 1;
    PairedScore score;
    SprtDecision decision = SprtDecision::CONTINUE;
};

std::optional<std::string> readMatchOptions(const Arguments& args, MatchOptions& options) {
    bool gauntlet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (readGameOption(args, i, options.limits, error)) {
        } else if (args[i] == "--games") {
            int games = 0;
            error = readOption(args, i, games, 2, 10000000);
            // Whole pairs.
            options.games = games + games % 2;
        } else if (args[i] == "--sprt") {
            options.sprt.emplace(Sprt{0, 0});
            error = readSprtOption(args, i, *options.sprt);
        } else if (args[i] == "--openings" && i + 1 < args.size()) {
            options.openings = args[++i];
        } else if (args[i] == "--plies") {
            error = readOption(args, i, options.plies, 0, 1000);
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (args[i] == "--gauntlet") {
            gauntlet = true;
        } else if (args[i] == "--round-robin") {
            options.roundRobin = true;
        } else if (!args[i].starts_with("--")) {
            NamedPlayer player;
            error = loadMatchPlayer(args[i], player);
            options.players.push_back(std::move(player));
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (options.players.size() < 2) {
        return "expected A B [C ...] (each [classic:|modern:] and default, a weights or a "
               "population file; or uci:PATH[:NAME=VALUE,...])";
    }
    if (gauntlet && options.roundRobin) return "--gauntlet and --round-robin exclude each other";
    // Names tell the players apart in the records and the lines.
    for (std::size_t i = 1; i < options.players.size(); ++i) {
        int same = 1;
        for (std::size_t j = 0; j < i; ++j)
            same += options.players[j].name == options.players[i].name;
        if (same > 1) options.players[i].name += " " + std::to_string(same);
    }
    return finishGameOptions(options.limits);
}

// The first against each of the others, or every player against every later one.
std::vector<Pairing> pairingsOf(const MatchOptions& options) {
    std::vector<Pairing> pairings;
    const int players = static_cast<int>(options.players.size());
    for (int first = 0; first < (options.roundRobin ? players : 1); ++first) {
        for (int second = first + 1; second < players; ++second) {
            Pairing pairing;
            pairing.first = first;
            pairing.second = second;
            pairings.push_back(pairing);
        }
    }
    return pairings;
}

std::string pairingName(const MatchOptions& options, const Pairing& pairing) {
    return options.players[static_cast<std::size_t>(pairing.first)].name + " vs " +
           options.players[static_cast<std::size_t>(pairing.second)].name;
}

void printSettings(const MatchOptions& options, const std::vector<Pairing>& pairings,
                   std::size_t openings, int workers, const std::filesystem::path& keptAside) {
    std::cout << "match: ";
    if (pairings.size() == 1) {
        std::cout << pairingName(options, pairings[0]);
    } else {
        std::cout << (options.roundRobin ? "round robin of " : "gauntlet of ");
        for (std::size_t i = 0; i < options.players.size(); ++i)
            std::cout << (i == 0                          ? ""
                          : i == 1 && !options.roundRobin ? " against "
                                                          : ", ")
                      << options.players[i].name;
    }
    std::cout << "; " << limitsText(options.limits.settings) << "; ";
    if (options.sprt) {
        std::cout << "SPRT [" << options.sprt->elo0 << ", " << options.sprt->elo1
                  << "] (alpha = beta = 0.05) on pairs, at most " << options.gameCount()
                  << " games";
    } else {
        std::cout << options.gameCount() << " games";
    }
    if (pairings.size() > 1) std::cout << " a pairing, " << pairings.size() << " pairings";
    std::cout << " in pairs from " << options.openings << " (" << openings << " positions); "
              << workers << " workers; to " << options.out
              << (keptAside.empty() ? ""
                                    : " (the games it held kept as " + keptAside.string() + ")")
              << std::endl;
    // What each player is, defaults named.
    for (const NamedPlayer& player : options.players)
        std::cout << "  " << player.name << ": " << player.description << '\n';
    std::cout << std::flush;
}

// A word on standard error when the pairs of a pairing outnumber the openings.
void warnOfRepeats(std::size_t pairs, std::size_t openings) {
    if (pairs <= openings) return;
    std::cerr << "warning: " << pairs << " pairs a pairing from " << openings
              << " openings: each opening is played up to " << (pairs + openings - 1) / openings
              << " times\n";
}

// Game 2k and 2k + 1 of each pairing share opening k, its first player (engine 1)
// white in the first; the pairings' games interleave, pair by pair, so that all
// of them progress at once. Unit id p * games + g is game g of pairing p.
std::vector<WorkUnit> unitsOf(const MatchOptions& options, const std::vector<Pairing>& pairings,
                              const std::vector<GameStart>& openings) {
    std::vector<WorkUnit> units;
    const int games = options.gameCount();
    for (int g = 0; g < games; ++g) {
        for (std::size_t p = 0; p < pairings.size(); ++p) {
            const NamedPlayer& a = options.players[static_cast<std::size_t>(pairings[p].first)];
            const NamedPlayer& b = options.players[static_cast<std::size_t>(pairings[p].second)];
            GameOrder order;
            order.engine1White = g % 2 == 0;
            order.whiteName = order.engine1White ? a.name : b.name;
            order.blackName = order.engine1White ? b.name : a.name;
            const GameStart& start = openings[static_cast<std::size_t>(g / 2) % openings.size()];
            order.startFen = start.fen;
            order.startMoves = start.moves;
            const int index = static_cast<int>(p) * games + g;
            units.push_back(toolGameUnit("Tarn match", index, a.player, b.player,
                                         options.limits.settings, order));
            units.back().notes = true;
        }
    }
    return units;
}

void printResult(const MatchOptions& options, const Pairing& pairing) {
    const PairedScore& score = pairing.score;
    std::cout << pairingName(options, pairing) << ": " << score.games().games() << " games, "
              << scoreText(score, options.sprt) << ", " << ratiosText(score) << '\n';
    if (score.waitingGames() > 0) {
        std::cout << score.waitingGames()
                  << " more finished games in the file wait for their pair and are not counted\n";
    }
    if (options.sprt) {
        std::cout << "SPRT [" << options.sprt->elo0 << ", " << options.sprt->elo1
                  << "], alpha = beta = 0.05: " << decisionText(pairing.decision);
        if (pairing.decision == SprtDecision::CONTINUE) {
            std::cout << " within the cap of " << options.gameCount() << " games";
        }
        std::cout << '\n';
    }
}

// A FEN list as selfplay reads one, or an EPD or PGN book.
std::optional<std::string> readMatchOpenings(const MatchOptions& options,
                                             std::vector<GameStart>& starts) {
    const std::string& path = options.openings;
    if (path.ends_with(".epd") || path.ends_with(".pgn"))
        return readOpeningBook(path, options.plies, starts);
    std::vector<std::string> fens;
    if (auto error = readOpenings(path, fens)) return error;
    for (std::string& fen : fens) starts.push_back({std::move(fen), {}});
    return std::nullopt;
}

// The run on rank 0 or on this machine.
int playMatch(const MatchOptions& options, GameWorkers& workers) {
    std::vector<GameStart> openings;
    if (auto error = readMatchOpenings(options, openings)) return fail(*error);
    // A file of earlier games is kept aside, and the settings line says so.
    std::optional<RecordFile> pgn;
    if (auto error = RecordFile::open(options.out, pgn)) return fail(*error);
    std::vector<Pairing> pairings = pairingsOf(options);
    printSettings(options, pairings, openings.size(), workers.count(), pgn->keptAside());
    warnOfRepeats(static_cast<std::size_t>(options.gameCount() / 2), openings.size());

    const std::vector<WorkUnit> units = unitsOf(options, pairings, openings);
    const int games = options.gameCount();
    const auto pairingOf = [&](std::uint64_t unit) -> Pairing& {
        return pairings[static_cast<std::size_t>(unit / static_cast<std::uint64_t>(games))];
    };
    const int total = games * static_cast<int>(pairings.size());
    std::size_t undecided = pairings.size();
    Progress timer("games", total);
    int finished = 0;
    std::optional<std::string> writeError;
    const auto done = [&](const UnitDone& unit) {
        const GameRecord& record = unit.games.front();
        // Whole records as the games finish, so that a stopped run keeps them.
        if ((writeError = pgn->append(record.pgn))) return false;
        ++finished;
        Pairing& pairing = pairingOf(unit.unit);
        if (!pairing.score.add(static_cast<int>(unit.unit % static_cast<std::uint64_t>(games)),
                               record.outcome))
            return true;
        if (options.sprt && pairing.decision == SprtDecision::CONTINUE) {
            pairing.decision = options.sprt->decide(pairing.score.pairs());
            if (pairing.decision != SprtDecision::CONTINUE) --undecided;
        }
        const double elapsed = timer.elapsed();
        const double left = elapsed / finished * std::max(0, total - finished);
        if (pairings.size() > 1) std::cout << pairingName(options, pairing) << ": ";
        std::cout << "pairs " << pairing.score.pairs().pairs() << ", games " << finished << '/'
                  << total << ", " << Progress::clockText(elapsed) << ": "
                  << scoreText(pairing.score, options.sprt) << ", " << ratiosText(pairing.score)
                  << ", " << (options.sprt ? "at most " : "") << Progress::clockText(left)
                  << " left" << std::endl;
        return undecided > 0;
    };
    // A pairing whose test has decided plays no more games.
    const auto wanted = [&](const WorkUnit& unit) {
        return pairingOf(unit.id).decision == SprtDecision::CONTINUE;
    };
    if (auto error = workers.play(units, done, wanted)) return fail(*error);
    if (writeError) return failRun(*writeError);

    for (const Pairing& pairing : pairings) printResult(options, pairing);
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
