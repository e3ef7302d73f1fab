#include "search/aspiration.h"

#include <algorithm>

namespace tarn {

namespace {
// By depth; depth 0 never ends a search, and from 23 on the last width holds.
constexpr int widths[24] = {100, 100, 100, 66, 50, 50, 33, 20, 20, 20, 20, 20,
                            20,  20,  20,  20, 20, 20, 20, 20, 20, 20, 20, 20};
constexpr int FULL = 10000;
}  // namespace

int aspirationWidth(int depth) {
    return widths[std::clamp(depth, 0, 23)];
}

int AspirationWindow::searchAlpha() const {
    return fullWindow() ? -FULL : alpha;
}
int AspirationWindow::searchBeta() const {
    return fullWindow() ? FULL : beta;
}

// Fails are judged against the narrow pair, also after a full-window search.
bool AspirationWindow::accept(int score, int depth) {
    if (score <= alpha) {
        ++failLows;
        beta = score + 1;
        alpha = -FULL;
        return false;
    }
    if (score >= beta) {
        ++failHighs;
        alpha = score - 1;
        beta = FULL;
        return false;
    }
    const int width = aspirationWidth(depth);
    alpha = score - width;
    beta = score + width;
    return true;
}

}  // namespace tarn
