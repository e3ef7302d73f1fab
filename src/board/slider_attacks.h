#pragma once

#include <cstdint>

#include "board/square_sets.h"

namespace tarn {

// The squares a bishop or rook on a square reaches with `occupied` blocking, the first
// blocker of each ray included, by one multiply and one table read.
struct SliderMagic {
    SquareSet mask;  // the squares whose occupation can matter: each ray but its last square
    SquareSet factor;
    const SquareSet* attacks;
    unsigned shift;

    SquareSet attacksFor(SquareSet occupied) const {
        return attacks[((occupied & mask) * factor) >> shift];
    }
};

struct SliderTables {
    SliderTables();

    SliderMagic bishop[64];
    SliderMagic rook[64];
    // The attack sets of every square, one block per square: 5248 bishop entries, then
    // 102400 rook entries.
    SquareSet attacks[5248 + 102400];
};

// Filled before main; read only afterwards.
extern const SliderTables SLIDER_TABLES;

inline SquareSet bishopAttacks(int square, SquareSet occupied) {
    return SLIDER_TABLES.bishop[square].attacksFor(occupied);
}

inline SquareSet rookAttacks(int square, SquareSet occupied) {
    return SLIDER_TABLES.rook[square].attacksFor(occupied);
}

inline SquareSet queenAttacks(int square, SquareSet occupied) {
    return bishopAttacks(square, occupied) | rookAttacks(square, occupied);
}

}  // namespace tarn
