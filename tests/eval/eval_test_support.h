#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "board/board.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"
#include "support/test_support.h"

namespace tarn::test {

// Square number of a name such as "e4".
constexpr int at(std::string_view name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

// A board from the FEN as if `plies` plies had been made since the initial position.
inline std::unique_ptr<Board> boardAfter(std::string_view fen, int plies) {
    auto board = boardFromFen(fen);
    if (board->undoStack.size() < static_cast<std::size_t>(plies))
        board->undoStack.resize(static_cast<std::size_t>(plies));
    board->undoCount = plies;
    return board;
}

// The traced evaluation of a position with the default weights.
struct Traced {
    EvaluationTrace trace{};
    std::int32_t score = 0;

    Traced(std::string_view fen, int plies) {
        const auto board = boardAfter(fen, plies);
        score = Evaluation{EvaluationParameters{}}.evaluate(*board, trace);
    }

    // The term of the piece on the named square; fails the test when it is empty.
    std::int32_t termAt(std::string_view square) const {
        const PieceTerm* term = trace.at(at(square));
        EXPECT_NE(term, nullptr) << "no piece on " << square;
        return term ? term->term : 0;
    }

    // Sum of the terms of one colour's pieces of one kind.
    std::int32_t sumOf(int colour, int piece) const {
        std::int32_t sum = 0;
        for (int i = 0; i < trace.count; ++i)
            if (trace.terms[i].colour == colour && trace.terms[i].piece == piece)
                sum += trace.terms[i].term;
        return sum;
    }
};

// One position, the square of the piece looked at and the term expected there.
struct TermCase {
    const char* what;
    const char* fen;
    const char* square;
    std::int32_t term;
    int plies = 0;
};

// Checks each case's traced piece term.
inline void expectTerms(std::initializer_list<TermCase> cases) {
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Traced(c.fen, c.plies).termAt(c.square), c.term) << c.fen;
    }
}

}  // namespace tarn::test
