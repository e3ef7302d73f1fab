#include "eval/extra_terms.h"

#include <bit>

#include "board/slider_attacks.h"

namespace tarn {

namespace {

// Safe squares a piece of each kind typically reaches in a middlegame. Counting from
// them keeps the piece values meaning what they meant without mobility.
constexpr int TYPICAL_KNIGHT_SQUARES = 4;
constexpr int TYPICAL_BISHOP_SQUARES = 6;
constexpr int TYPICAL_ROOK_SQUARES = 7;
constexpr int TYPICAL_QUEEN_SQUARES = 13;

// Mobility and king pressure of one colour, piece by piece.
class PieceReach {
  public:
    PieceReach(const EvaluationFrame& frame, int colour)
        : safe_(~frame.board.colourSets[colour] & ~frame.attacks[1 - colour][PAWN]),
          kingZone_(KING_STEPS[frame.board.kingSquare[1 - colour]] |
                    bitOf(frame.board.kingSquare[1 - colour])) {}

    void add(SquareSet reach, std::int32_t weight, int typical) {
        mobility_ += (countOf(reach & safe_) - typical) * weight;
        const SquareSet onZone = reach & kingZone_;
        if (onZone == 0) return;
        ++zoneAttackers_;
        zoneAttacks_ += countOf(onZone);
    }

    template <typename ReachOf>
    void addAll(SquareSet pieces, std::int32_t weight, int typical, ReachOf reachOf) {
        for (; pieces != 0; pieces &= pieces - 1)
            add(reachOf(std::countr_zero(pieces)), weight, typical);
    }

    std::int32_t mobility() const { return mobility_; }
    int zoneAttackers() const { return zoneAttackers_; }
    int zoneAttacks() const { return zoneAttacks_; }

  private:
    SquareSet safe_;
    SquareSet kingZone_;
    std::int32_t mobility_ = 0;
    int zoneAttackers_ = 0;
    int zoneAttacks_ = 0;
};

// Each passed pawn's path square, how much nearer the own king is to it than the enemy's.
std::int32_t kingRaceTerm(const EvaluationFrame& frame, int colour) {
    const Board& board = frame.board;
    const int ownKing = board.kingSquare[colour];
    const int enemyKing = board.kingSquare[1 - colour];
    std::int32_t lead = 0;
    for (SquareSet rest = frame.pawnStructure.passed[colour]; rest != 0; rest &= rest - 1) {
        const int square = std::countr_zero(rest);
        const int ahead = colour == WHITE ? square + 8 : square - 8;
        lead += distance(enemyKing, ahead) - distance(ownKing, ahead);
    }
    return lead * frame.weights.passedPawnKingDistance;
}

}  // namespace

std::int32_t extraTerms(const EvaluationFrame& frame, int colour) {
    const EvaluationParameters& w = frame.weights;
    const SquareSet* own = frame.board.pieceSets[colour];
    const SquareSet occupied = frame.occupied;
    PieceReach reach(frame, colour);
    reach.addAll(own[KNIGHT], w.knightMobility, TYPICAL_KNIGHT_SQUARES,
                 [](int s) { return KNIGHT_JUMPS[s]; });
    reach.addAll(own[BISHOP], w.bishopMobility, TYPICAL_BISHOP_SQUARES,
                 [occupied](int s) { return bishopAttacks(s, occupied); });
    reach.addAll(own[ROOK], w.rookMobility, TYPICAL_ROOK_SQUARES,
                 [occupied](int s) { return rookAttacks(s, occupied); });
    reach.addAll(own[QUEEN], w.queenMobility, TYPICAL_QUEEN_SQUARES,
                 [occupied](int s) { return queenAttacks(s, occupied); });
    std::int32_t term = reach.mobility();
    if (countOf(own[BISHOP]) >= 2) term += w.bishopPair;
    // Without a queen an attack on the king rarely comes to anything.
    if (own[QUEEN] != 0)
        term += reach.zoneAttackers() * w.kingZoneAttacker + reach.zoneAttacks() * w.kingZoneAttack;
    if (frame.endgame[colour]) term += kingRaceTerm(frame, colour);
    return term;
}

}  // namespace tarn
