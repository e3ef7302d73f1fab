/*
 * Shares units out among workers and keeps each one until all its games are reported. A unit waits
 * in the queue or sits in a worker's place, and inFlight_ counts both, so a replay leaves the
 * count alone. dispatch() fills free places, receive() turns messages into events, and replay()
 * takes back the unit of a lost or hung worker. There is no thread of its own: reports are read
 * and deadlines checked only while the caller is inside next().
 */
#include "workers/worker_pool.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace tarn {

namespace {

// Full-length games: 120 moves each and the reply that is not played.
constexpr long long THINKS_PER_GAME = 241;
// A side's moves in the longest game of a match (300 plies).
constexpr long long CLOCK_MOVES = 150;
constexpr auto BUDGET_MARGIN = std::chrono::minutes(1);
// How long a wait may last when no deadline is near.
constexpr auto LONGEST_WAIT = std::chrono::seconds(1);

}  // namespace

// Covers one game, not the unit; the deadline is renewed as games start and finish.
std::optional<std::chrono::milliseconds> gameBudget(const WorkUnit& unit) {
    if (unit.clock) {
        // A base of 60000 ms with 1000 ms per move gives 210000 ms a side; both sides doubled make
        // 14 minutes, and the margin 15.
        const long long perSide = unit.clock->baseMs + CLOCK_MOVES * unit.clock->incrementMs;
        return std::chrono::milliseconds(2 * 2 * perSide) + BUDGET_MARGIN;
    }
    if (unit.timePerMove >= NO_TIME_LIMIT) return std::nullopt;
    // A negative time counts as zero and leaves just the margin. At 1000 ms a move the budget is
    // 482 seconds and a minute.
    const long long perMove = std::max(unit.timePerMove, 0);
    return std::chrono::milliseconds(2 * THINKS_PER_GAME * perMove) + BUDGET_MARGIN;
}

WorkerPool::WorkerPool(Transport& transport, std::ostream& notices, Clock clock, Budget budget)
    : transport_(transport),
      notices_(notices),
      clock_(std::move(clock)),
      budget_(std::move(budget)),
      places_(static_cast<std::size_t>(transport.workerCount())) {}

WorkerPool::~WorkerPool() {
    const std::string stop = encodeMessage(StopWork{});
    for (std::size_t worker = 0; worker < places_.size(); ++worker) {
        if (places_[worker].alive) transport_.send(static_cast<int>(worker), stop);
    }
}

int WorkerPool::idleWorkers() const {
    const auto idle = std::count_if(places_.begin(), places_.end(),
                                    [](const Place& place) { return place.alive && !place.unit; });
    // Clamped because the queue may be longer than the list of free workers.
    return std::max(0, static_cast<int>(idle) - static_cast<int>(waiting_.size()));
}

void WorkerPool::start(WorkUnit unit) {
    waiting_.push_back(std::move(unit));
    // Counted once here; a replay puts the unit back without counting it again.
    ++inFlight_;
    dispatch();
}

// Needs a unit in the place. The old deadline is cleared first, so a unit without a budget has
// none.
void WorkerPool::renewDeadline(Place& place) {
    const auto budget = budget_(*place.unit);
    place.deadline.reset();
    if (budget) place.deadline = clock_() + *budget;
}

void WorkerPool::dispatch() {
    for (std::size_t worker = 0; worker < places_.size() && !waiting_.empty(); ++worker) {
        Place& place = places_[worker];
        if (!place.alive || place.unit) continue;
        place.unit = std::move(waiting_.front());
        waiting_.pop_front();
        place.games.clear();
        renewDeadline(place);
        // A failed send shows up as a lost worker at the next wait.
        transport_.send(static_cast<int>(worker), encodeMessage(*place.unit));
    }
    const bool anyAlive =
        std::any_of(places_.begin(), places_.end(), [](const Place& place) { return place.alive; });
    // With no worker left a waiting unit could never be played, and next() would wait forever.
    if (!anyAlive && !waiting_.empty()) throw std::runtime_error("no workers left");
}

void WorkerPool::replay(int worker, const char* why) {
    Place& place = places_[static_cast<std::size_t>(worker)];
    notices_ << "worker " << worker + 1 << ' ' << why;
    if (place.unit) {
        notices_ << "; its games are played again";
        // At the head of the queue it goes out before units that were started later. All its games
        // are played again, so the caller can get reports for the same game twice.
        waiting_.push_front(std::move(*place.unit));
    }
    notices_ << std::endl;
    place.unit.reset();
    place.games.clear();
    place.deadline.reset();
    // A place that is not refilled stays dead: dispatch() passes over it and next() ignores its
    // events.
    place.alive = transport_.replace(worker);
    if (!place.alive) notices_ << "worker " << worker + 1 << " is not replaced" << std::endl;
    dispatch();
}

std::optional<PoolEvent> WorkerPool::receive(int worker, const std::string& bytes) {
    Place& place = places_[static_cast<std::size_t>(worker)];
    const std::optional<Message> message = decodeMessage(bytes);
    if (!message) {
        replay(worker, "broke the protocol");
        return std::nullopt;
    }
    if (!place.unit) return std::nullopt;
    if (const auto* started = std::get_if<GameStarted>(&*message)) {
        // A report for another unit than the one in this place is dropped and does not extend the
        // deadline.
        if (started->unit != place.unit->id) return std::nullopt;
        renewDeadline(place);
        return *started;
    }
    // The number must equal the count of games stored: after games 0 and 1 only game 2 is
    // accepted, so the records stay in the unit's order without gaps or duplicates.
    const auto* finished = std::get_if<GameFinished>(&*message);
    if (finished == nullptr || finished->unit != place.unit->id ||
        finished->game != static_cast<int>(place.games.size())) {
        return std::nullopt;
    }
    place.games.push_back(finished->record);
    if (place.games.size() < place.unit->games.size()) {
        renewDeadline(place);
        return *finished;
    }
    // The unit's last game: the finished report is folded into the unit's.
    UnitDone done{place.unit->id, std::move(place.games)};
    // The id and records are already in `done`, as dispatch() may put the next unit into this same
    // place.
    place.unit.reset();
    place.games.clear();
    place.deadline.reset();
    --inFlight_;
    dispatch();
    return done;
}

std::chrono::milliseconds WorkerPool::untilNextDeadline() const {
    std::chrono::milliseconds wait = LONGEST_WAIT;
    const auto now = clock_();
    for (const Place& place : places_) {
        if (!place.deadline) continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*place.deadline - now);
        // A deadline already passed gives a wait of zero, not a negative one.
        wait = std::min(wait, std::max(left, std::chrono::milliseconds(0)));
    }
    return wait;
}

// A replay may hand units to places later in this loop; their deadlines count from a newer reading
// of the clock than `now`.
void WorkerPool::replayHungWorkers() {
    const auto now = clock_();
    for (std::size_t worker = 0; worker < places_.size(); ++worker) {
        const Place& place = places_[worker];
        if (place.unit && place.deadline && now >= *place.deadline) {
            replay(static_cast<int>(worker), "hung past its game's time budget and was replaced");
        }
    }
}

PoolEvent WorkerPool::next() {
    if (inFlight_ == 0) throw std::logic_error("no unit in flight");
    for (;;) {
        // Checked before every wait, so a hung worker is found even while others keep reporting.
        replayHungWorkers();
        const std::optional<TransportEvent> event = transport_.wait(untilNextDeadline());
        if (!event || !places_[static_cast<std::size_t>(event->worker)].alive) continue;
        if (event->lost) {
            replay(event->worker, "died and was replaced");
            continue;
        }
        // A message that yields no event, such as a stale or malformed one, leads to another wait.
        if (auto report = receive(event->worker, event->message)) return std::move(*report);
    }
}

// Units are handed over only as workers fall idle, so the pool's own queue stays short. Once the
// last is started, the loop goes on until those in flight are done.
void playAll(WorkerPool& pool, std::vector<WorkUnit> units,
             const std::function<void(const PoolEvent&)>& onEvent) {
    std::size_t next = 0;
    while (next < units.size() || pool.unitsInFlight() > 0) {
        while (next < units.size() && pool.idleWorkers() > 0) pool.start(std::move(units[next++]));
        onEvent(pool.next());
    }
}

}  // namespace tarn
