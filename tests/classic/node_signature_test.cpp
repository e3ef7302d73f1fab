#include <climits>
#include <cstdint>

#include "board/notation.h"
#include "classic_fixture.h"

namespace tarn::test {
namespace {

// The fixture's board would draw its keys from whatever state earlier tests left in
// the generator; this one draws them from a fixed seed, so the counts hold in any test order.
class NodeSignature : public ClassicFixture {
  protected:
    NodeSignature() : ClassicFixture(std::make_unique<Board>(99)) {}
};

// Searches a set of positions to a fixed depth on a fixed seed: the node counts, moves and
// scores were taken before the board kept square sets and counted material from them.
// Any change to what the search sees (lists, their order, evaluations, material, the
// random tie-breaks) moves them.
TEST_F(NodeSignature, NodeCountsMovesAndScoresAreUnchanged) {
    struct Case {
        const char* fen;
        int depth;
        std::int64_t nodes;
        const char* move;
        int score;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 8841, "e2e4", 37},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 50510, "e2a6",
         60},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 67979, "b4c4", 43},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 100022, "c4c5",
         -451},
        {"4r1k1/prp2pbp/p5p1/2pP1q2/4N3/P3B2P/1PQ2PP1/R4RK1 w - - 1 22", 4, 139271, "f2f3", 56},
        {"8/8/4k3/8/2P5/3K4/8/8 w - - 0 1", 9, 12616, "d3d4", 326},
    };
    for (const Case& c : cases) {
        position(c.fen, 12345);
        const Move best = deepenTo(c.depth).move;
        EXPECT_EQ(search().thinkNodes, c.nodes) << c.fen;
        EXPECT_EQ(moveToText(best), c.move) << c.fen;
        EXPECT_EQ(best.score, c.score) << c.fen;
    }
}

}  // namespace
}  // namespace tarn::test
