// parseMove on arbitrary text, in each of its readings: the first line is a FEN
// (the initial position when it is rejected), the rest the move text. A move
// found must be a legal move whose squares the text names, and make and unmake
// must restore the key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/board.h"
#include "board/fen.h"
#include "board/notation.h"
#include "fuzz_support.h"

using tarn::fuzz::require;

namespace {

void checkMove(tarn::Board& board, std::string_view text, const tarn::Move& move) {
    if (move.isEmpty()) return;
    require(text.size() >= 4 && tarn::moveToText(move).substr(0, 4) == text.substr(0, 4));
    bool listed = false;
    for (const tarn::Move& legal : board.generateMoves()) listed = listed || legal == move;
    require(listed);
    const std::uint64_t before = board.positionKey();
    board.makeMove(move);
    require(board.positionKey() == board.computeKey());
    board.unmakeMove();
    require(board.positionKey() == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tarn::Board board;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view fen = input.substr(0, lineEnd);
    const std::string_view text =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    if (tarn::setFromFen(board, fen)) require(!tarn::setFromFen(board, tarn::START_FEN));

    for (const tarn::PromotionLetters letters :
         {tarn::PromotionLetters::UPPER_CASE, tarn::PromotionLetters::EITHER_CASE}) {
        for (const tarn::MoveTextForm form :
             {tarn::MoveTextForm::LEADING, tarn::MoveTextForm::WHOLE})
            checkMove(board, text, tarn::parseMove(board, text, letters, form));
    }
    return 0;
}
