// The FEN reader on arbitrary text, and what the developer tool does with a
// position it accepts: every legal move made and taken back, the captures
// listed and the position evaluated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/board.h"
#include "board/fen.h"
#include "eval/evaluation.h"
#include "fuzz_support.h"

using tarn::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tarn::Board board;
    static const tarn::Evaluation evaluation{tarn::EvaluationParameters()};
    const std::string_view fen(reinterpret_cast<const char*>(data), size);
    if (tarn::setFromFen(board, fen)) return 0;
    require(board.undoCount == 0 && board.positionKey() == board.computeKey());

    const tarn::MoveList moves = board.generateMoves();
    const std::uint64_t before = board.positionKey();
    for (const tarn::Move& move : moves) {
        board.makeMove(move);
        require(board.positionKey() == board.computeKey());
        board.unmakeMove();
    }
    require(board.positionKey() == before);
    const tarn::MoveList captures = board.generateCaptures();
    require(captures.size() <= moves.size());
    // Huge material may score beyond the mate bound; only the call is checked.
    static_cast<void>(evaluation.evaluate(board));
    return 0;
}
