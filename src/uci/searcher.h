#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "board/move.h"
#include "uci/time_plan.h"

namespace tarn {

class Engine;
class LineWriter;

// Runs one "go" at a time on a thread of its own, so that the mode's thread
// goes on reading: "stop", "isready" and "quit" are answered while it thinks.
// Every search ends with one "bestmove" line.
class Searcher {
  public:
    Searcher(Engine& engine, LineWriter& out) : engine_(engine), out_(out) {}
    ~Searcher() { stop(); }
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // Starts a search of the engine's position; `start` is the clock reading of the "go".
    // The classic search plays as the console does; the modern one by default.
    void start(const SearchPlan& plan, std::int64_t start, bool classic);
    // Ends the running search at once; returns when its bestmove is out.
    void stop();
    // Waits for a search with limits to end; an infinite one is stopped.
    void finish();
    bool running() const { return thread_.joinable(); }

  private:
    void runClassic(const SearchPlan& plan, std::int64_t start);
    void runModern(const SearchPlan& plan, std::int64_t start);
    void answer(const SearchPlan& plan, const Move& best, const Move& ponder);
    bool reportClassic(std::int64_t start, int alpha, int beta, bool always);
    bool deepen(const SearchPlan& plan, std::int64_t start, int alpha, int beta) const;

    Engine& engine_;
    LineWriter& out_;
    std::thread thread_;
    bool infinite_ = false;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace tarn
