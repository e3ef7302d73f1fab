#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/square_sets.h"
#include "board/types.h"
#include "eval/evaluation_parameters.h"
#include "eval/pawn_table.h"

namespace tarn {

class Evaluation;

// The square seen from Black's side; piece-square tables are written for White.
constexpr int squareFlip(int square) {
    return (7 - rankOf(square)) * 8 + fileOf(square);
}

// King-move distance.
constexpr int distance(int a, int b) {
    const int files = fileOf(a) > fileOf(b) ? fileOf(a) - fileOf(b) : fileOf(b) - fileOf(a);
    const int ranks = rankOf(a) > rankOf(b) ? rankOf(a) - rankOf(b) : rankOf(b) - rankOf(a);
    return files > ranks ? files : ranks;
}

// Fewer plies than this since the initial position is the opening.
inline constexpr std::int32_t OPENING_PLIES = 20;

// The opening condition of the knight terms: the one thing besides the position itself
// that a score depends on.
inline bool isOpening(const Board& board) {
    return board.undoCount < OPENING_PLIES;
}

// What one call of evaluate knows about the position beyond the board itself:
// rear-pawn ranks, materials, occupied, pawn and pinned squares and the two phase
// conditions. Lives on the stack.
struct EvaluationFrame {
    // Only the references are set here: makeFrame writes every other field before a term
    // reads it, and zeroing the whole frame would cost a good part of an evaluation.
    EvaluationFrame(const Board& onBoard, const EvaluationParameters& withWeights,
                    const std::int32_t* isolatedWeights)
        : board(onBoard), weights(withWeights), isolatedPawnByFile(isolatedWeights) {}

    const Board& board;
    const EvaluationParameters& weights;
    const std::int32_t* isolatedPawnByFile;  // files a-h

    // Rear-pawn ranks, pawn terms and passed pawns: the pawns' part, a copy of the
    // evaluation's pawn table entry when it has one.
    PawnStructure pawnStructure;
    std::int32_t pieceMaterial[2];
    std::int32_t pawnMaterial[2];
    // Unions of the board's square sets, which terms read from the board in place.
    SquareSet occupied;
    SquareSet pawns;  // of both colours
    // Pieces of either colour standing alone between their king and an enemy queen, rook
    // or bishop that moves along the line.
    SquareSet pinned;
    // The squares the pieces of each colour and kind bear on (attack), and of each colour.
    SquareSet attacks[2][6];
    SquareSet attacked[2];
    bool endgame[2];
    bool opening;

    // Rank of White's least advanced pawn on file -1..8, or 7 when it has none there.
    int whiteRear(int file) const { return pawnStructure.whiteRearPawnRank[file + 1]; }
    // Rank of Black's least advanced pawn on file -1..8, or 0 when it has none there.
    int blackRear(int file) const { return pawnStructure.blackRearPawnRank[file + 1]; }
};

// The frame of one call: rear-pawn ranks, materials and conditions of the board.
EvaluationFrame makeFrame(const Board& board, const Evaluation& evaluation);

}  // namespace tarn
