/*
 * Runs the generations of the evolution by handing matches to a worker pool and applying their
 * results in order. For each generation planGeneration fixes all matches up front; then evolve
 * loops over starting what may start, handling one pool event and applying the finished matches at
 * the front of the list. nextToApply_ divides matches_ into those already in the population and
 * those still open, and canStart and applyFinishedMatches both depend on it. Events arrive in any
 * order and carry only a unit id, which matchOf turns back into a place in matches_.
 */
#include "workers/parallel_evolution.h"

#include <algorithm>
#include <ostream>

#include "board/random.h"
#include "evolution/evolution.h"
#include "files/text_files.h"
#include "games/calendar_time.h"

namespace tarn {

namespace {

// The score as engine 1, the match's first member, sees it: two wins give 2, a win and a loss 0, a
// win and a draw 1.
int matchScore(const std::vector<GameRecord>& games) {
    int d = 0;
    for (const GameRecord& game : games) {
        if (game.outcome == GameOutcome::ENGINE1_WON) ++d;
        if (game.outcome == GameOutcome::ENGINE2_WON) --d;
    }
    return d;
}

// The match's two records as the console's tool appends them.
std::string matchPgnText(const std::vector<GameRecord>& games) {
    std::string text;
    for (std::size_t round = 0; round < games.size(); ++round) {
        if (round > 0) text += "\n\n";
        text += games[round].pgn;
    }
    return text + "\n\n";
}

bool shareMember(int i1, int k1, int i2, int k2) {
    return i1 == i2 || i1 == k2 || k1 == i2 || k1 == k2;
}

}  // namespace

ParallelEvolution::ParallelEvolution(WorkerPool& pool, ToolOptions options, ProgressLine& progress)
    : pool_(pool), options_(std::move(options)), progress_(progress) {}

void ParallelEvolution::planGeneration(int first) {
    matches_.clear();
    nextToApply_ = 0;
    // Opponents and seeds are drawn in turn, match by match; another order of draws would give
    // other matches for the same seed. A first beyond the last seat leaves the list empty.
    for (int i = first; i <= LAST_FIRST_SEAT; ++i) {
        Match match;
        match.i = i;
        match.k = chooseOpponent(i);
        match.id = matchesBefore_ + matches_.size();
        match.seed = drawUnitSeed();
        matches_.push_back(match);
    }
}

// Finished matches still count as long as they are not applied, because applying them may change
// their members. If match 0 pairs members 0 and 5 and match 1 pairs 1 and 5, match 1 waits until
// match 0 is applied. The match at nextToApply_ has none before it and so may always start, which
// keeps the loop in evolve moving.
bool ParallelEvolution::canStart(std::size_t match) const {
    const Match& candidate = matches_[match];
    for (std::size_t earlier = nextToApply_; earlier < match; ++earlier) {
        if (shareMember(matches_[earlier].i, matches_[earlier].k, candidate.i, candidate.k)) {
            return false;
        }
    }
    return true;
}

WorkUnit ParallelEvolution::unitOf(const Match& match) const {
    WorkUnit unit;
    unit.id = match.id;
    // Weights come from the population as it stands now, so a unit may be built only once canStart
    // holds for its match.
    unit.weights1 = population_[static_cast<std::size_t>(match.i)];
    unit.weights2 = population_[static_cast<std::size_t>(match.k)];
    unit.timePerMove = options_.timePerMove.value_or(EVOLUTION_TIME_PER_MOVE);
    unit.depthLimit = options_.depthLimit;
    unit.nodesPerMove = options_.nodesPerMove;
    unit.seed = match.seed;
    unit.clearHash = false;
    for (int round = 1; round <= 2; ++round) {
        GameOrder game;
        // The members swap colours: match.i is engine 1 throughout and has white in round 1 only.
        // A match seed of 100 gives the games the seeds 101 and 102.
        game.engine1White = round == 1;
        game.seed = match.seed + static_cast<std::uint32_t>(round);
        game.round = round;
        game.whiteName = memberName(round == 1 ? match.i : match.k);
        game.blackName = memberName(round == 1 ? match.k : match.i);
        unit.games.push_back(game);
    }
    return unit;
}

void ParallelEvolution::startMatches() {
    for (std::size_t match = nextToApply_; match < matches_.size(); ++match) {
        if (pool_.idleWorkers() == 0) return;
        // A blocked match is passed over, not waited for, so later matches with other members can
        // overtake it.
        if (matches_[match].state != MatchState::WAITING || !canStart(match)) continue;
        matches_[match].state = MatchState::RUNNING;
        pool_.start(unitOf(matches_[match]));
    }
}

ParallelEvolution::Match& ParallelEvolution::matchOf(std::uint64_t id) {
    // Undoes the numbering of planGeneration, so it holds only for units of the current
    // generation.
    return matches_[static_cast<std::size_t>(id - matchesBefore_)];
}

void ParallelEvolution::countGames(Match& match, int games) {
    if (games <= match.gamesCounted) return;
    gamesDone_ += games - match.gamesCounted;
    match.gamesCounted = games;
    progress_.show(
        "generation " + std::to_string(generation_) + "/" + std::to_string(generations_) + ":",
        gamesDone_, gamesTotal_);
}

void ParallelEvolution::handle(const PoolEvent& event) {
    std::ostream& out = *options_.out;
    if (const auto* started = std::get_if<GameStarted>(&event)) {
        const Match& match = matchOf(started->unit);
        const bool firstGame = started->game == 0;
        // Two games to a match, counted from 1 over the whole run: game 1 of match 3 is number 8.
        const auto gameCount = static_cast<int>(2 * match.id) + started->game + 1;
        out << gameStartedText(localTime(started->time), gameCount,
                               memberName(firstGame ? match.i : match.k),
                               memberName(firstGame ? match.k : match.i))
            << std::flush;
        return;
    }
    if (const auto* finished = std::get_if<GameFinished>(&event)) {
        Match& match = matchOf(finished->unit);
        out << matchOutcomeText(finished->record.outcome, match.i, match.k) << std::flush;
        countGames(match, finished->game + 1);
        return;
    }
    const auto& done = std::get<UnitDone>(event);
    Match& match = matchOf(done.unit);
    out << matchOutcomeText(done.games.back().outcome, match.i, match.k) << std::flush;
    // Brings the count up to the whole match, adding only the games that were not yet counted.
    countGames(match, static_cast<int>(done.games.size()));
    match.games = done.games;
    match.state = MatchState::DONE;
}

void ParallelEvolution::applyFinishedMatches() {
    // Stops at the first match that is not done, even when later ones are; their games wait in
    // matches_.
    while (nextToApply_ < matches_.size() && matches_[nextToApply_].state == MatchState::DONE) {
        const Match& match = matches_[nextToApply_];
        // A console run killed inside a match left its last record without line ends.
        const std::string separator = endsMidLine(file(EVOLUTION_FILE)) ? "\n\n" : "";
        appendToFile(file(EVOLUTION_FILE), separator + matchPgnText(match.games),
                     *options_.warnings);
        replaceMembers(population_, match.i, match.k, matchScore(match.games));
        ++nextToApply_;
        // The file names the first seat still to be played, so a restart goes on from there. After
        // the last match evolve writes the file itself, once the population is reversed.
        if (nextToApply_ < matches_.size()) {
            writeMembers(file(MEMBERS_FILE), population_, matches_[nextToApply_].i,
                         *options_.warnings);
        }
    }
}

void ParallelEvolution::evolve(int n) {
    seedRandom(options_.seed.value_or(static_cast<unsigned>(options_.clock())));
    int resumeIndex = readMembers(file(MEMBERS_FILE), population_);
    if (resumeIndex == -1) {
        // Must come before writeMembers, which writes to the same path.
        keepDamagedMembers(file(MEMBERS_FILE), *options_.warnings);
        createFirstPopulation(population_);
        writeMembers(file(MEMBERS_FILE), population_, 0, *options_.warnings);
        writeStatistics(file(STATISTICS_FILE), population_, *options_.warnings);
        resumeIndex = 0;
    }
    generations_ = std::max(n, 0);
    // Only the matches left in a resumed generation count, and the later generations count in
    // full. With n at 3 and one match left, that is 1 match plus two whole generations, times two
    // games.
    const long long firstMatches = std::max(LAST_FIRST_SEAT + 1 - firstMatchOf(resumeIndex), 0);
    const long long laterMatches = (generations_ - 1LL) * (LAST_FIRST_SEAT + 1);
    gamesTotal_ = generations_ == 0 ? 0 : 2 * (firstMatches + laterMatches);
    for (generation_ = 1; generation_ <= generations_; ++generation_) {
        planGeneration(firstMatchOf(resumeIndex));
        // Empty when the run resumes after a generation's last match; the loop below is then
        // skipped and only the reversal remains.
        if (!matches_.empty()) {
            writeMembers(file(MEMBERS_FILE), population_, matches_.front().i, *options_.warnings);
        }
        while (nextToApply_ < matches_.size()) {
            startMatches();
            handle(pool_.next());
            applyFinishedMatches();
        }
        // Only after the loop, since matchOf subtracts this value for the matches still being
        // played.
        matchesBefore_ += matches_.size();
        std::reverse(population_.begin(), population_.end());
        // Written after the reversal and with index 0, so that a restart begins the next
        // generation and does not reverse again.
        writeMembers(file(MEMBERS_FILE), population_, 0, *options_.warnings);
        writeStatistics(file(STATISTICS_FILE), population_, *options_.warnings);
        resumeIndex = 0;
        if (generation_ == generations_) break;  // no increment past the largest int
    }
    progress_.end();
}

}  // namespace tarn
