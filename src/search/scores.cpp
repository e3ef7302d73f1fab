/*
 * Halves a mate score's distance from MATE_SCORE: 9997 gives 2, -9998 gives -1.
 */
#include "search/scores.h"

namespace tarn {

int mateDistance(int score) {
    if (score > MATE_BOUND) return (MATE_SCORE - score + 1) / 2;
    if (score < -MATE_BOUND) return -(MATE_SCORE + score) / 2;
    return 0;
}

}  // namespace tarn
