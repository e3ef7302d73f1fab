#pragma once

#include "search/scores.h"

namespace tarn {

// The aspiration windows of one think: a fail low or high widens one side and
// searches the depth again; a score inside narrows around it for the next depth.
class AspirationWindow {
  public:
    // The window the next search uses: the full one once two fails each way have
    // been seen, in any order and at any depths, and from then on to the think's end.
    int searchAlpha() const;
    int searchBeta() const;

    // Takes the score of a finished search at depth; true when it fell inside
    // (the depth is done), false when the same depth must be searched again.
    bool accept(int score, int depth);

    int alpha = -MATE_SCORE;
    int beta = MATE_SCORE;
    int failLows = 0;
    int failHighs = 0;

  private:
    void narrowAround(int score, int depth);
    // At least two each: unstable scores may push one count past two before the
    // other reaches it, and a window that never opened could alternate forever.
    bool fullWindow() const { return failLows >= 2 && failHighs >= 2; }
};

// Half-width of the window after a search at depth ended inside its window.
int aspirationWidth(int depth);

}  // namespace tarn
