#include "classic/aspiration.h"

#include <algorithm>

namespace tarn {

namespace {
// Centipawns either side of the last score, by depth: wide while the scores of
// the first iterations still swing, narrowing to 20 from depth 7 on, where
// successive iterations agree closely and a narrow window cuts the most.
// Depth 0 never ends a search, and from 23 on the last width holds.
constexpr int widths[24] = {100, 100, 100, 66, 50, 50, 33, 20, 20, 20, 20, 20,
                            20,  20,  20,  20, 20, 20, 20, 20, 20, 20, 20, 20};
}  // namespace

int aspirationWidth(int depth) {
    return widths[std::clamp(depth, 0, 23)];
}

int AspirationWindow::searchAlpha() const {
    return fullWindow() ? -MATE_SCORE : alpha;
}
int AspirationWindow::searchBeta() const {
    return fullWindow() ? MATE_SCORE : beta;
}

// Fails are judged against the window that was searched: a full-window score is
// exact, and read against the one-sided narrow pair it would count as a fail.
bool AspirationWindow::accept(int score, int depth) {
    if (fullWindow()) {
        narrowAround(score, depth);
        return true;
    }
    if (score <= alpha) {
        ++failLows;
        beta = score + 1;
        alpha = -MATE_SCORE;
        return false;
    }
    if (score >= beta) {
        ++failHighs;
        alpha = score - 1;
        beta = MATE_SCORE;
        return false;
    }
    narrowAround(score, depth);
    return true;
}

void AspirationWindow::narrowAround(int score, int depth) {
    const int width = aspirationWidth(depth);
    alpha = score - width;
    beta = score + width;
}

}  // namespace tarn
