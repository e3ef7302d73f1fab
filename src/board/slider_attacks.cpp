/*
 * Builds the lookup tables behind the bishop and rook attack queries. For each square it derives a
 * mask, runs through every subset of that mask as an occupation, and stores the attack set found
 * by walking the rays at the index that the multiply and shift give. Queries repeat the same index
 * computation, so mask, factor and shift must stay as they were when the block was filled. The
 * blocks lie end to end in one array, bishops first.
 */
#include "board/slider_attacks.h"

namespace tarn {

namespace {

// Factors found once by a seeded search for sparse numbers that map every relevant
// occupation of a square's mask onto its own attack set (or onto one that shares it).
constexpr SquareSet BISHOP_FACTORS[64] = {
    0x10102002004a1420, 0x8020040400584008, 0x10510800811201c8, 0x5204042080000088,
    0x2204106880000002, 0x1401042004000000, 0x0400880410042004, 0x0028208200a02020,
    0x1500241990010e00, 0x8001200182020a40, 0x40004101030b0000, 0x8002041042000100,
    0x4010011041020038, 0x0000010421044000, 0x1500210808020a00, 0x8000088400880520,
    0x0405004010040100, 0x1005823210040108, 0x2708008102040011, 0x4048200404009100,
    0x0018104101400024, 0x0003000601190101, 0x8004803108491000, 0x8014241200820800,
    0x0006e080100c3040, 0x0501044a11041800, 0x9020300008004045, 0x0894080000220040,
    0x1001010083104000, 0x5004030040900080, 0x000400422c012400, 0x0002128698404812,
    0x1010108404900440, 0x0928021182084100, 0x2006080409020024, 0x1010202020180080,
    0xa010008200202200, 0x2098015100019004, 0x0002041440810811, 0x802a02020000b098,
    0x0009015090004060, 0x4000821082081001, 0x0100210040420800, 0x0800004010488a00,
    0x2000081104004040, 0x4c8e029015000082, 0x0420340322224842, 0x1298260043400210,
    0x0000822802400008, 0x00008a0101600000, 0x3040003412080021, 0x3040290220884800,
    0x4a1500401041004a, 0x8010200282020781, 0x0020203142209091, 0x0070300600902110,
    0x0040808800b62048, 0x0000810400c44420, 0x00080400440c0441, 0x8340080020840411,
    0x0000000104208200, 0x0000800810d00080, 0x0400530411080200, 0x4040702400932244,
};

constexpr SquareSet ROOK_FACTORS[64] = {
    0x1080004008801020, 0x0840092002c03000, 0x1900200010400900, 0x0880100008000480,
    0x4200100420080200, 0x8100020100080400, 0x0200040110886200, 0x0200008040220411,
    0x0404800084400220, 0x0000401000402000, 0x0086001081220440, 0x0408800800100280,
    0x000a001201040820, 0x8848800200840080, 0x4001000100040200, 0x0442000102105084,
    0x9080010020804100, 0x0040404000201009, 0x0000808010002009, 0x2200090021d00100,
    0x0008008008040080, 0x0004004002010040, 0x0011040008015042, 0x00000a0001768104,
    0x0000800080204009, 0x2010004140002001, 0x9800200280100080, 0x1000100080080080,
    0x0442000a00049020, 0x2100040080020080, 0x0800120400900148, 0x0010040a00128541,
    0x2800804000800030, 0x1010002000400041, 0x4000200011004100, 0x0610008410800800,
    0x0400802402800800, 0xc100020080800400, 0x0002000802000401, 0x0182085882000401,
    0x0220204000808000, 0x2860100040024022, 0x0001002004110040, 0x99101042000a0020,
    0x0004080004008080, 0x0010040002008080, 0x2012004881020004, 0x8300842444820011,
    0x0088403882010200, 0x0820400080210100, 0x0110910040a00300, 0x0801100280080480,
    0x0242009008200600, 0x1002000489500200, 0x0040800200010080, 0x0091800041000080,
    0x0000209300488001, 0x04c1002414824001, 0x020020000b001041, 0x7000100004200901,
    0x8002002004100802, 0x30010002084c0007, 0x0888221800813004, 0x4000002840840112,
};

constexpr int BISHOP_DIRECTIONS[] = {NORTH_EAST, SOUTH_EAST, SOUTH_WEST, NORTH_WEST};
constexpr int ROOK_DIRECTIONS[] = {NORTH, SOUTH, EAST, WEST};

// The squares reached along the rays, each up to and including its first blocker.
SquareSet walkRays(const int (&directions)[4], int square, SquareSet occupied) {
    SquareSet reached = 0;
    for (const int direction : directions) {
        const SquareSet ray = RAY[direction][square];
        const SquareSet blockers = ray & occupied;
        // Removing the blocker's own ray cuts off what lies behind it but keeps the blocker: from
        // a1 north with a4 occupied, a2 to a8 minus a5 to a8 leaves a2, a3 and a4. An empty set
        // has no nearest square, hence the separate case.
        reached |= blockers == 0 ? ray : ray & ~RAY[direction][nearestOnRay(blockers, direction)];
    }
    return reached;
}

// Each ray without its last square: what stands there blocks nothing beyond.
SquareSet relevantSquares(const int (&directions)[4], int square) {
    SquareSet mask = 0;
    for (const int direction : directions) {
        const SquareSet ray = RAY[direction][square];
        // Flipping bit 2 gives the opposite direction, so the nearest square seen from there is
        // the ray's far end: a8 for a1 north. At the board edge a ray is empty and has no end to
        // drop.
        if (ray != 0) mask |= ray & ~bitOf(nearestOnRay(ray, direction ^ 4));
    }
    return mask;
}

// Fills one square's block for every occupation of its mask; returns the block's end.
SquareSet* fillSquare(SliderMagic& magic, const int (&directions)[4], int square, SquareSet factor,
                      SquareSet* block) {
    magic.mask = relevantSquares(directions, square);
    magic.factor = factor;
    magic.attacks = block;
    const int bits = countOf(magic.mask);
    // Keeps the top bits of the product as the index. A rook on a1 has 12 mask squares, so the
    // shift is 52 and the index runs from 0 to 4095.
    magic.shift = static_cast<unsigned>(64 - bits);
    SquareSet subset = 0;
    do {
        // Subsets may share a slot only if their attack sets are equal, which the factor ensures
        // for this exact mask; a changed mask or square numbering needs new factors.
        block[(subset * factor) >> magic.shift] = walkRays(directions, square, subset);
        // Steps to the next larger subset of the mask and wraps to zero after the full one: mask
        // 1010 gives 0000, 0010, 1000, 1010. The empty subset is therefore handled first and also
        // ends the loop.
        subset = (subset - magic.mask) & magic.mask;
    } while (subset != 0);
    return block + (SquareSet{1} << bits);
}

}  // namespace

SliderTables::SliderTables() {
    SquareSet* next = attacks;
    for (int square = 0; square < 64; ++square)
        next = fillSquare(bishop[square], BISHOP_DIRECTIONS, square, BISHOP_FACTORS[square], next);
    for (int square = 0; square < 64; ++square)
        next = fillSquare(rook[square], ROOK_DIRECTIONS, square, ROOK_FACTORS[square], next);
}

// The constructor runs during start-up, in no fixed order relative to static initialisers in other
// source files, so those must not query attacks.
const SliderTables SLIDER_TABLES;

}  // namespace tarn
