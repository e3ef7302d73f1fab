/*
 * Adds to history entries up to a ceiling and routes the free functions to one shared object.
 */
#include "classic/history.h"

#include <limits>

namespace tarn {

void History::add(int colour, int from, int to, int amount) {
    std::int32_t& entry = table_[indexOf(colour, from, to)];
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // The test subtracts first because the sum itself could overflow; amount must not be negative.
    // At highest - 5, adding 8 stores highest.
    entry = entry > highest - amount ? highest : entry + amount;
}

History& processHistory() {
    // Built zeroed on the first call.
    static History history;
    return history;
}

int historyScore(int colour, int from, int to) {
    return processHistory().score(colour, from, to);
}

void addHistory(int colour, int from, int to, int amount) {
    processHistory().add(colour, from, to, amount);
}

void resetHistory() {
    processHistory().clear();
}

}  // namespace tarn
