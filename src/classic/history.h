#pragma once

#include <array>
#include <cstdint>

namespace tarn {

// The history tables of move ordering, one per colour, indexed by from and to
// square. They accumulate over every search that orders by them.
class History {
  public:
    int score(int colour, int from, int to) const { return table_[indexOf(colour, from, to)]; }
    // Adds to an entry; entries saturate instead of overflowing in long tool runs.
    void add(int colour, int from, int to, int amount);
    void clear() { table_.fill(0); }

  private:
    static std::size_t indexOf(int colour, int from, int to) {
        return static_cast<std::size_t>(colour * 4096 + from * 64 + to);
    }
    std::array<std::int32_t, 2 * 4096> table_{};
};

// The tables that every engine of the process shares unless it is given its own:
// the console's and its tools' searches order by them. Never cleared during a run.
History& processHistory();

// The process-wide tables, read and added to.
int historyScore(int colour, int from, int to);
void addHistory(int colour, int from, int to, int amount);
// The process-wide tables back to the state at program start (for tests).
void resetHistory();

}  // namespace tarn
