/*
 * Stands in for worker processes so that a test decides when, and in what order, results arrive.
 * send() decodes the real message bytes and stores units in `held`; finish() or report() turns
 * answers into encoded events, which wait() hands out first in, first out. Time is the `now`
 * field, so tests give the code under test a clock that reads it, and timeouts pass without real
 * waiting.
 */
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "workers/messages.h"
#include "workers/transport.h"

namespace tarn::test {

// Workers played by the test: units sent are held until the test (or its
// idle hook) answers for them; time passes only when a wait finds nothing.
class FakeTransport : public Transport {
  public:
    struct Held {
        int worker;
        WorkUnit unit;
    };

    explicit FakeTransport(int workers) : workers_(workers) {}

    int workerCount() const override { return workers_; }

    bool send(int worker, std::string_view message) override {
        const std::optional<Message> decoded = decodeMessage(message);
        if (!decoded) return false;
        if (std::holds_alternative<StopWork>(*decoded)) ++stops;
        if (const auto* unit = std::get_if<WorkUnit>(&*decoded)) {
            // `held` loses a unit once it is finished or its worker replaced, while `sent` keeps
            // the full history, resent units included.
            held.push_back({worker, *unit});
            sent.push_back({worker, *unit});
            // The hook gets a reference into `held`, which is valid only until that vector
            // changes.
            if (onUnit) onUnit(held.back());
        }
        return true;
    }

    std::optional<TransportEvent> wait(std::chrono::milliseconds timeout) override {
        // The hook may queue events, so emptiness is tested again before time moves on.
        if (events.empty() && onIdle) onIdle(*this);
        if (events.empty()) {
            // An empty wait uses up its whole timeout at once, which lets deadlines expire.
            now += timeout;
            return std::nullopt;
        }
        TransportEvent event = events.front();
        events.pop_front();
        return event;
    }

    bool replace(int worker) override {
        replaced.push_back(worker);
        // A replaced worker loses its units, so no answer can come for them unless they are sent
        // again.
        std::erase_if(held, [worker](const Held& h) { return h.worker == worker; });
        return canReplace;
    }

    void report(int worker, const Message& message) {
        // The false marks a message; tests queue an event with true and no bytes for a worker that
        // died.
        events.push_back({worker, false, encodeMessage(message)});
    }

    // Reports every game of the held unit at `index`, outcomes from `outcome`
    // (unit, game), and forgets the unit.
    void finish(std::size_t index,
                const std::function<GameOutcome(const WorkUnit&, int)>& outcome) {
        // Copied, because the erase below would leave a reference pointing at another unit or past
        // the end.
        const Held done = held[index];
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
        for (int game = 0; game < static_cast<int>(done.unit.games.size()); ++game) {
            report(done.worker, GameStarted{done.unit.id, game, 1179755109});
            const std::string pgn =
                "record " + std::to_string(done.unit.id) + "/" + std::to_string(game);
            report(done.worker,
                   GameFinished{done.unit.id, game, {outcome(done.unit, game), 1179755109, pgn}});
        }
    }

    std::vector<Held> held;
    std::vector<Held> sent;
    std::deque<TransportEvent> events;
    std::vector<int> replaced;
    int stops = 0;
    bool canReplace = true;
    std::chrono::steady_clock::time_point now{};
    std::function<void(FakeTransport&)> onIdle;
    std::function<void(const Held&)> onUnit;

  private:
    int workers_;
};

}  // namespace tarn::test
