#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "modern/modern_search.h"
#include "modern/search_state.h"

namespace tarn {

// The threads that search beside the main one, built once and parked between
// thinks: a "go" wakes them, and they park again once the main search ends or the
// clock's cut-off passes, each with its own state (histories, killers, counts).
// The think answers without waiting for them to park; whatever touches their
// states or the table they write waits first.
class ModernSearch::HelperThreads {
  public:
    HelperThreads(int count, const EvaluationParameters& weights,
                  const std::shared_ptr<const nnue::Network>& network);
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    int size() const { return static_cast<int>(states_.size()); }
    // Wakes every helper on a copy of the board; they share the table.
    void start(const Board& board, TranspositionTable& table, const ThinkLimits& limits,
               std::int64_t startTime, const Clock& thinkClock);
    // Tells the helpers' searches to end, and returns at once.
    void stop() { stop_.store(true, std::memory_order_relaxed); }
    // Returns once every helper is parked.
    void waitParked();
    // Nodes the helpers have searched in this think, as far as they told.
    std::int64_t nodes() const;
    void clearHistory();
    void useNetwork(const std::shared_ptr<const nnue::Network>& network);
    void useConstants(const SearchConstants& constants);

  private:
    void run(State& state);

    std::vector<std::unique_ptr<State>> states_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable parked_;
    // Counts the thinks; a helper searches once for each.
    std::uint64_t generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::atomic<bool> stop_{false};
    // The think's job, written before the wake and read by the woken helpers. The
    // board is a copy, so the caller may change its own once the think answers.
    std::optional<Board> board_;
    TranspositionTable* table_ = nullptr;
    ThinkLimits limits_;
    std::int64_t startTime_ = 0;
    Clock clock_;
};

}  // namespace tarn
