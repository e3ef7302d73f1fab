#pragma once

namespace tarn {

// The process-wide history tables of move ordering, one per colour, indexed by
// from and to square. They accumulate over every search of the run.
int historyScore(int colour, int from, int to);
// Adds to an entry; entries saturate instead of overflowing in long tool runs.
void addHistory(int colour, int from, int to, int amount);
// Back to the state at program start (for benchmarks and tests).
void resetHistory();

}  // namespace tarn
