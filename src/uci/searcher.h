#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "board/move.h"
#include "uci/time_plan.h"

namespace tarn {

class Engine;
class LineWriter;

// What one "go" asks of the searcher.
struct SearchRequest {
    SearchPlan plan;
    // The clock reading of the "go".
    std::int64_t start = 0;
    // The console's search instead of the modern one.
    bool classic = false;
    int threads = 1;
    int lines = 1;
    std::vector<Move> searchMoves;
    // Pondering: the clock counts only from "ponderhit".
    bool ponder = false;
    // A limited strength (UCI_Elo, Skill Level), or full strength.
    std::optional<int> elo;
};

// Runs one "go" at a time on a thread of its own, so that the mode's thread
// goes on reading: "stop", "isready" and "quit" are answered while it thinks.
// Every search ends with one "bestmove" line.
class Searcher {
  public:
    Searcher(Engine& engine, LineWriter& out) : engine_(engine), out_(out) {}
    ~Searcher() { stop(); }
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // Starts a search of the engine's position.
    void start(const SearchRequest& request);
    // Ends the running search at once; returns when its bestmove is out.
    void stop();
    // The ponder move was played: the search goes on as a normal one, on the clock
    // of its "go", the time already spent counted.
    void ponderHit();
    // Waits for a search with limits to end; an infinite or pondering one is stopped.
    void finish();
    bool running() const { return thread_.joinable(); }

  private:
    void runClassic(const SearchRequest& request);
    void runModern(const SearchRequest& request);
    void answer(const Move& best, const Move& ponder);

    Engine& engine_;
    LineWriter& out_;
    std::thread thread_;
    bool infinite_ = false;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> pondering_{false};
    // Wakes an answer that waits for "stop" or "ponderhit".
    std::mutex waitMutex_;
    std::condition_variable wake_;
    // Draws the moves of a limited strength; the same games from the same commands.
    std::mt19937 random_{1};
};

}  // namespace tarn
