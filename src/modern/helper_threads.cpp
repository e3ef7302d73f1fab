/*
 * Runs a fixed set of helper threads that sleep between thinks and search the same position beside
 * the main search. start() stores a job under the mutex and raises generation_; each helper wakes,
 * searches its own board copy and lowers busy_, and the last one signals parked_. Helpers use
 * their states and read the stored board without the lock, so code that changes either must first
 * wait until busy_ is 0.
 */
#include "modern/helper_threads.h"

namespace tarn {

ModernSearch::HelperThreads::HelperThreads(int count, const EvaluationParameters& weights,
                                           const std::shared_ptr<const nnue::Network>& network) {
    for (int i = 0; i < count; ++i) {
        states_.push_back(std::make_unique<State>(weights));
        // Counts from 1, because deepen() skips depths and looks at groupStop only for an index
        // above 0.
        states_.back()->helperIndex = i + 1;
        states_.back()->useNetwork(network);
    }
    // Started only once states_ is complete: each thread keeps a reference to its element, which a
    // growing vector would leave dangling.
    for (const auto& state : states_) threads_.emplace_back([this, &state] { run(*state); });
}

ModernSearch::HelperThreads::~HelperThreads() {
    // The stop flag comes first so that running searches end soon; quit_ is set under the mutex so
    // that no helper can miss it between testing and sleeping.
    stop();
    waitParked();
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void ModernSearch::HelperThreads::start(const Board& board, TranspositionTable& table,
                                        const ThinkLimits& limits, std::int64_t startTime,
                                        const Clock& thinkClock) {
    if (states_.empty()) return;
    // A helper of the last think may still be copying board_ or have yet to see stop_, and both
    // are overwritten below.
    waitParked();
    {
        const std::lock_guard lock(mutex_);
        board_ = board;
        table_ = &table;
        // The helpers end with the main search, at the depth, a stop or the cut-off.
        limits_ = ThinkLimits{};
        limits_.depth = limits.depth;
        limits_.hardMs = limits.hardMs;
        limits_.stop = limits.stop;
        limits_.pondering = limits.pondering;
        limits_.searchMoves = limits.searchMoves;
        startTime_ = startTime;
        clock_ = thinkClock;
        stop_.store(false, std::memory_order_relaxed);
        // Set here and not by the helpers as they wake, so that waitParked() right after start()
        // cannot return before they have begun.
        busy_ = size();
        ++generation_;
    }
    wake_.notify_all();
}

void ModernSearch::HelperThreads::waitParked() {
    std::unique_lock lock(mutex_);
    parked_.wait(lock, [this] { return busy_ == 0; });
}

std::int64_t ModernSearch::HelperThreads::nodes() const {
    std::int64_t nodes = 0;
    for (const auto& state : states_)
        nodes += state->publishedNodes.load(std::memory_order_relaxed);
    return nodes;
}

void ModernSearch::HelperThreads::clearHistory() {
    // Only waits and does not stop the helpers: a search still running holds the caller until it
    // ends.
    waitParked();
    for (const auto& state : states_) state->clearHistory();
}

void ModernSearch::HelperThreads::useNetwork(const std::shared_ptr<const nnue::Network>& network) {
    waitParked();
    for (const auto& state : states_) state->useNetwork(network);
}

void ModernSearch::HelperThreads::useConstants(const SearchConstants& constants) {
    waitParked();
    for (const auto& state : states_) state->useConstants(constants);
}

// Parked until a think wakes it, then one search of its own copy of the board.
void ModernSearch::HelperThreads::run(State& state) {
    // Matches the initial generation_, so a thread that first gets here after start() has raised
    // it to 1 still takes that job.
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        const ThinkLimits limits = limits_;
        state.clock = clock_;
        const std::int64_t startTime = startTime_;
        TranspositionTable& table = *table_;
        const Board& shared = *board_;
        lock.unlock();
        Board board = shared;
        state.groupStop = &stop_;
        state.begin(board, table, limits, startTime);
        state.deepen([](IterationReport&) {});
        // The board is local to this round, so the pointer must not outlive it.
        state.board = nullptr;
        lock.lock();
        if (--busy_ == 0) parked_.notify_all();
    }
}

}  // namespace tarn
