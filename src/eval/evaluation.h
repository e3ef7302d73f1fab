#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evaluation_cache.h"
#include "eval/evaluation_parameters.h"
#include "eval/pawn_table.h"

namespace tarn {

// The term one piece added to its side's score.
struct PieceTerm {
    std::int8_t square;
    std::int8_t piece;
    std::int8_t colour;
    std::int32_t term;
};

// Everything one traced call added up, so a disagreement can be pinned on one term.
struct EvaluationTrace {
    PieceTerm terms[64];  // in square order
    int count = 0;
    std::int32_t pieceMaterial[2];  // White first; the king counts at kingValue
    std::int32_t pawnMaterial[2];
    std::int32_t extraTerms[2];  // the extra terms beyond the pieces', per colour
    std::int32_t score[2];       // material plus terms, per colour; tempo aside
    bool endgame[2];
    bool opening;

    // The term of the piece on the square, or nullptr when the square is empty.
    const PieceTerm* at(int square) const;
};

// The static evaluation: material plus one term per piece, in centipawns, from
// the side to move's point of view. Holds its own copy of the weights.
class Evaluation {
  public:
    // With no pawn table or cache entries every evaluation works the pawns or the whole
    // position out afresh.
    explicit Evaluation(const EvaluationParameters& weights,
                        std::size_t pawnTableEntries = PAWN_TABLE_ENTRIES,
                        std::size_t cacheEntries = EVALUATION_CACHE_ENTRIES);

    // Reads the board only; allocates nothing.
    std::int32_t evaluate(const Board& board) const;
    // The same score, with every term recorded in `trace`.
    std::int32_t evaluate(const Board& board, EvaluationTrace& trace) const;
    // The same score, looked up when this position was evaluated before; the search's.
    std::int32_t evaluateCached(const Board& board) const;

    EvaluationParameters parameters;     // fixed after construction
    std::int32_t pieceValues[6];         // by piece code; the search reads them
    std::int32_t isolatedPawnByFile[8];  // White's isolated-pawn weights, files a-h
    bool extraTermsOn;                   // any of the extra terms non-zero
    // Pawn structures already worked out. Its contents follow from the pawns and the
    // weights alone, so filling it changes no score; one evaluation serves one thread.
    mutable PawnTable pawnTable;
    // Scores already worked out, the same way.
    mutable EvaluationCache cache;
};

}  // namespace tarn
