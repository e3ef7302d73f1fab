/*
 * Reads a match from its PGN records, replays it into a score with Elo and SPRT values per
 * completed pair, and rates the plain totals that close a test log. readMatchLog goes through the
 * games twice: who A is depends on the lowest game index, which may stand anywhere in the file, so
 * outcomes can only be assigned once all records are in. matchCourse takes the result in file
 * order and leaves the pairing to PairedScore.
 */
#include "reports/match_log.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "fitting/training_positions.h"
#include "games/pgn.h"
#include "text/numbers.h"

namespace tarn {

namespace {

// The two-sided 95% point of the standard normal distribution, in standard errors.
constexpr double Z_95 = 1.959963984540054;

// A's outcome of a game with White's score (negative for none).
GameOutcome outcomeFor(bool aWhite, double whiteScore) {
    // A negative score must be caught here, or the last line would take it for a loss of White.
    if (whiteScore < 0 || whiteScore == 0.5) {
        return whiteScore < 0 ? GameOutcome::UNFINISHED : GameOutcome::DRAW;
    }
    // With White's score 0 and A playing Black, false == false holds, so A (engine 1) won.
    return (whiteScore == 1.0) == aWhite ? GameOutcome::ENGINE1_WON : GameOutcome::ENGINE2_WON;
}

// A game before A is known, so its score is still White's.
struct Record {
    int index;
    std::string white;
    std::string black;
    double whiteScore;
};

// The limits a match's record names in its tags.
std::string conditionsOf(const PgnGame& game) {
    std::string text;
    const auto add = [&text](const std::string& part) {
        text += (text.empty() ? "" : ", ") + part;
    };
    const std::string clock = game.tag("TimeControl");
    if (!clock.empty() && clock != "-") add("clock " + clock + " (seconds, base+increment)");
    if (!game.tag("MoveTime").empty()) add(game.tag("MoveTime") + " ms a move");
    if (!game.tag("Nodes").empty()) add(game.tag("Nodes") + " nodes a move");
    if (!game.tag("Depth").empty()) add("depth " + game.tag("Depth"));
    return text;
}

}  // namespace

// `log` is assigned only after every check, so it keeps its old contents when a reason is
// returned.
std::optional<std::string> readMatchLog(std::istream& in, MatchLog& log) {
    PgnReader reader(in);
    std::vector<Record> records;
    std::string conditions;
    for (PgnGame game; reader.next(game);) {
        if (records.empty()) conditions = conditionsOf(game);
        const int place = static_cast<int>(records.size());
        // Text that is not a game (random bytes read as moves) names no players.
        if (game.tag("White").empty() || game.tag("Black").empty()) {
            return "game " + std::to_string(place + 1) + " has no White and Black tags";
        }
        // Round "7" becomes index 6.
        const auto round = readNumber<int>(game.tag("Round"), 1, 1 << 30);
        std::string result = game.tag("Result");
        if (whiteScoreOf(result) < 0) result = game.result;
        records.push_back({round ? *round - 1 : place, game.tag("White"), game.tag("Black"),
                           whiteScoreOf(result)});
    }
    if (records.empty()) return "no game";
    // A is White in the first game of a pair; the earliest game tells who that is.
    const Record* first = &records.front();
    // Indices may start late: if the lowest is 3, that game is the second of its pair and A had
    // Black in it.
    for (const Record& record : records) {
        if (record.index < first->index) first = &record;
    }
    MatchLog read;
    read.conditions = conditions;
    read.a = first->index % 2 == 0 ? first->white : first->black;
    read.b = first->index % 2 == 0 ? first->black : first->white;
    std::set<int> seen;
    for (const Record& record : records) {
        const bool aWhite = record.white == read.a && record.black == read.b;
        if (!aWhite && !(record.white == read.b && record.black == read.a)) {
            return "game " + std::to_string(record.index + 1) + " is not between " + read.a +
                   " and " + read.b + ": " + record.white + " - " + record.black;
        }
        // A repeated index must not get through, since PairedScore would take it for the partner
        // of its own first copy.
        if (!seen.insert(record.index).second) {
            return "round " + std::to_string(record.index + 1) + " is there twice";
        }
        read.games.push_back({record.index, outcomeFor(aWhite, record.whiteScore)});
    }
    log = read;
    return std::nullopt;
}

MatchCourse matchCourse(const MatchLog& log, const Sprt& sprt) {
    MatchCourse course;
    for (const MatchLog::Game& game : log.games) {
        // The first game of a pair adds no point, so the points stand at 2, 4, 6 games and so on.
        if (!course.score.add(game.index, game.outcome)) continue;
        course.points.push_back({course.score.games().games(), eloEstimate(course.score.pairs()),
                                 sprt.logLikelihoodRatio(course.score.pairs())});
    }
    return course;
}

std::optional<MatchScore> testSummaryOf(const std::string& testingPgn) {
    // The search runs from the end, so the last such block counts.
    const std::size_t at = testingPgn.rfind("Engine 1 wins: ");
    if (at == std::string::npos) return std::nullopt;
    MatchScore score;
    char end = 0;
    // The fourth conversion demands a line end after the draws, which rejects a number cut off in
    // the middle.
    if (std::sscanf(testingPgn.c_str() + at, "Engine 1 wins: %d\nEngine 2 wins: %d\nDraws: %d%c",
                    &score.wins, &score.losses, &score.draws, &end) != 4 ||
        end != '\n' || score.wins < 0 || score.losses < 0 || score.draws < 0)
        return std::nullopt;
    return score;
}

EloEstimate eloOfGames(const MatchScore& score) {
    const double n = score.games();
    if (n == 0) return {};
    const double s = (score.wins + 0.5 * score.draws) / n;
    // Six wins, two draws and two losses give s = 0.7, variance 0.16 and a margin of about 0.248:
    // Elo +147 between -33 and +504.
    const double variance = (score.wins * (1.0 - s) * (1.0 - s) +
                             score.draws * (0.5 - s) * (0.5 - s) + score.losses * s * s) /
                            n;
    const double margin = Z_95 * std::sqrt(variance / n);
    return {eloOfScore(s), eloOfScore(s - margin), eloOfScore(s + margin)};
}

}  // namespace tarn
