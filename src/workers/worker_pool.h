#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <variant>
#include <vector>

#include "workers/messages.h"
#include "workers/transport.h"

namespace tarn {

// A unit whose games have all been played, in the unit's order.
struct UnitDone {
    std::uint64_t unit = 0;
    std::vector<GameRecord> games;
};

using PoolEvent = std::variant<GameStarted, GameFinished, UnitDone>;

// The longest a game of the unit may take before its worker counts as hung:
// twice the time of 241 full-length moves and a minute, or on a clock twice both
// sides' time for 150 moves each and a minute; none without a time limit.
std::optional<std::chrono::milliseconds> gameBudget(const WorkUnit& unit);

// Hands units to the workers of a transport, one unit per worker, and passes
// on what they report. A worker that dies, breaks the protocol or hangs past
// its game's budget is replaced and its unit played again from the start on
// the next free worker; standard error (`notices`) says so.
class WorkerPool {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Budget = std::function<std::optional<std::chrono::milliseconds>(const WorkUnit&)>;

    explicit WorkerPool(Transport& transport, std::ostream& notices,
                        Clock clock = std::chrono::steady_clock::now, Budget budget = gameBudget);
    // Tells every worker to stop.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Workers with nothing to do once the units waiting for one are handed out.
    int idleWorkers() const;
    // Units started and not yet done.
    int unitsInFlight() const { return static_cast<int>(inFlight_); }
    // Queues the unit; it goes to the first free worker.
    void start(WorkUnit unit);
    // Waits for the next report of a unit in flight (which must exist).
    PoolEvent next();

  private:
    struct Place {
        bool alive = true;
        std::optional<WorkUnit> unit;
        std::vector<GameRecord> games;
        std::optional<std::chrono::steady_clock::time_point> deadline;
    };

    void dispatch();
    void renewDeadline(Place& place);
    // Puts the place's unit back at the head of the queue and a fresh worker in its place.
    void replay(int worker, const char* why);
    std::optional<PoolEvent> receive(int worker, const std::string& bytes);
    std::chrono::milliseconds untilNextDeadline() const;
    void replayHungWorkers();

    Transport& transport_;
    std::ostream& notices_;
    Clock clock_;
    Budget budget_;
    std::vector<Place> places_;
    std::deque<WorkUnit> waiting_;
    std::size_t inFlight_ = 0;
};

// Plays all the units on the pool, at most one per worker at a time, and
// hands each report to `onEvent` as it arrives.
void playAll(WorkerPool& pool, std::vector<WorkUnit> units,
             const std::function<void(const PoolEvent&)>& onEvent);

}  // namespace tarn
