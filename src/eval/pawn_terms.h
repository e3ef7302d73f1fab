#pragma once

#include <cstdint>

#include "eval/evaluation_frame.h"

namespace tarn {

// Table value plus doubled, isolated (White only), backward and passed terms.
std::int32_t pawnTerm(const EvaluationFrame& frame, int square);

// The two parts of pawnTerm: what the pawns alone decide, and the bonus of a passed pawn
// with nothing ahead of it.
std::int32_t pawnStructureTerm(const EvaluationFrame& frame, int square);
std::int32_t freePathTerm(const EvaluationFrame& frame, int square);

// Works out the frame's pawn structure from the board's pawns: rear ranks, each side's
// pawnStructureTerm sum and its passed pawns.
void fillPawnStructure(EvaluationFrame& frame);

// The free-path bonuses of one side's passed pawns: freePathTerm summed over its pawns.
std::int32_t freePathTerms(const EvaluationFrame& frame, int colour);

}  // namespace tarn
