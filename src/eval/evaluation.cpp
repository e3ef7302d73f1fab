/*
 * Scores a position by summing material and terms for each colour and taking the difference from
 * the mover's side. One template serves the plain and the traced call: the recorder type settles
 * at compile time whether pawns come as one sum per side or one by one. The frame is built first,
 * because the terms are worked out from it. The cached call puts a lookup in front of the plain
 * one and stores what it had to compute.
 */
#include "eval/evaluation.h"

#include <bit>

#include "eval/attack_products.h"
#include "eval/evaluation_frame.h"
#include "eval/extra_terms.h"
#include "eval/king_terms.h"
#include "eval/pawn_terms.h"
#include "eval/piece_terms.h"

namespace tarn {

namespace {

// The plain path records nothing; the compiler drops the calls. It takes each side's pawn
// terms as one sum from the pawn structure.
struct NoTrace {
    static constexpr bool eachPawn = false;
    void piece(int, int, int, std::int32_t) {}
    void frame(const EvaluationFrame&, const std::int32_t*, const std::int32_t*) {}
};

// Records each piece's term and the frame's materials and conditions.
struct Tracer {
    static constexpr bool eachPawn = true;
    EvaluationTrace& trace;

    void piece(int square, int piece, int colour, std::int32_t term) {
        // Entries are appended in the order of the loop in evaluateWith, and the 64 slots suffice
        // because a square is visited at most once.
        trace.terms[trace.count++] = {static_cast<std::int8_t>(square),
                                      static_cast<std::int8_t>(piece),
                                      static_cast<std::int8_t>(colour), term};
    }
    void frame(const EvaluationFrame& frame, const std::int32_t* score, const std::int32_t* extra) {
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            trace.extraTerms[colour] = extra[colour];
            trace.pieceMaterial[colour] = frame.pieceMaterial[colour];
            trace.pawnMaterial[colour] = frame.pawnMaterial[colour];
            trace.score[colour] = score[colour];
            trace.endgame[colour] = frame.endgame[colour];
        }
        trace.opening = frame.opening;
    }
};

// The term of the piece on an occupied square.
std::int32_t pieceTerm(const EvaluationFrame& frame, int square) {
    switch (frame.board.pieces[square]) {
        case PAWN:
            return pawnTerm(frame, square);
        case KNIGHT:
            return knightTerm(frame, square);
        case BISHOP:
            return bishopTerm(frame, square);
        case ROOK:
            return rookTerm(frame, square);
        case QUEEN:
            return queenTerm(frame, square);
        default:
            // Only the king's term counts the attackers, so only it needs the products.
            return kingTerm(frame, square, attackProductsOf(frame, square));
    }
}

// Both passes over the board, then the score for the side to move.
template <typename Recorder>
std::int32_t evaluateWith(const Evaluation& evaluation, const Board& board, Recorder recorder) {
    const EvaluationFrame frame = makeFrame(board, evaluation);
    std::int32_t score[2] = {frame.pieceMaterial[WHITE] + frame.pawnMaterial[WHITE],
                             frame.pieceMaterial[BLACK] + frame.pawnMaterial[BLACK]};
    SquareSet termed = frame.occupied;
    // The plain path adds the pawns here and takes them out of the loop below, or they would count
    // twice. The traced path leaves them in, so that each gets its own entry; both ways must give
    // the same sum.
    if constexpr (!Recorder::eachPawn) {
        for (int colour = WHITE; colour <= BLACK; ++colour)
            score[colour] += frame.pawnStructure.pawnTerms[colour] + freePathTerms(frame, colour);
        termed &= ~frame.pawns;
    }
    // Clearing the lowest set bit walks the squares in ascending order: 0b10100 gives square 2,
    // then 0b10000 gives square 4.
    for (SquareSet rest = termed; rest != 0; rest &= rest - 1) {
        const int square = std::countr_zero(rest);
        const int colour = board.colours[square];
        const std::int32_t term = pieceTerm(frame, square);
        score[colour] += term;
        recorder.piece(square, board.pieces[square], colour, term);
    }
    std::int32_t extra[2] = {0, 0};
    if (evaluation.extraTermsOn) {
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            extra[colour] = extraTerms(frame, colour);
            score[colour] += extra[colour];
        }
    }
    recorder.frame(frame, score, extra);
    const int us = board.sideToMove;
    // With White at 4100, Black at 4000 and a tempo of 10, White to move gets 110 and Black to
    // move gets -90.
    return score[us] - score[1 - us] + evaluation.parameters.tempo;
}

}  // namespace

// The pointer leads into this trace, so the next traced evaluation into it changes what the
// pointer shows.
const PieceTerm* EvaluationTrace::at(int square) const {
    for (int i = 0; i < count; ++i)
        if (terms[i].square == square) return &terms[i];
    return nullptr;
}

// The arrays are copied from the weights in piece-code and file order; changing parameters
// afterwards would leave them, and the stored scores, out of date.
Evaluation::Evaluation(const EvaluationParameters& weights, std::size_t pawnTableEntries,
                       std::size_t cacheEntries)
    : parameters(weights),
      pieceValues{weights.pawnValue, weights.knightValue, weights.bishopValue,
                  weights.rookValue, weights.queenValue,  weights.kingValue},
      isolatedPawnByFile{weights.isolatedPawnFileA, weights.isolatedPawnFileB,
                         weights.isolatedPawnFileC, weights.isolatedPawnFileD,
                         weights.isolatedPawnFileE, weights.isolatedPawnFileF,
                         weights.isolatedPawnFileG, weights.isolatedPawnFileH},
      extraTermsOn(weights.hasExtraTerms()),
      pawnTable(pawnTableEntries),
      cache(cacheEntries) {}

std::int32_t Evaluation::evaluate(const Board& board) const {
    return evaluateWith(*this, board, NoTrace{});
}

std::int32_t Evaluation::evaluateCached(const Board& board) const {
    const std::uint64_t key = board.positionKey();
    // The frame takes its opening flag from the same function, so a hit was computed under the
    // condition asked for here.
    const bool opening = isOpening(board);
    std::int32_t score;
    if (cache.find(key, opening, score)) return score;
    score = evaluate(board);
    cache.store(key, opening, score);
    return score;
}

std::int32_t Evaluation::evaluate(const Board& board, EvaluationTrace& trace) const {
    // Resetting the count is enough to reuse a trace: older entries lie beyond it, and the
    // recorder overwrites the other fields.
    trace.count = 0;
    return evaluateWith(*this, board, Tracer{trace});
}

}  // namespace tarn
