#include "classic/history.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace tarn {

namespace {
std::int32_t history[2][4096] = {};
}  // namespace

int historyScore(int colour, int from, int to) {
    return history[colour][from * 64 + to];
}

void addHistory(int colour, int from, int to, int amount) {
    std::int32_t& entry = history[colour][from * 64 + to];
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    entry = entry > highest - amount ? highest : entry + amount;
}

void resetHistory() {
    std::memset(history, 0, sizeof history);
}

}  // namespace tarn
