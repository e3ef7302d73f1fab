/*
 * Maps each game-end code to a fixed line, score first and reason in braces, ready to print as it
 * stands; a resignation and a mate against the same side differ only in the reason.
 */
#include "engine/game_state.h"

namespace tarn {

std::string resultText(GameState gameState) {
    switch (gameState) {
        case DRAW_BY_REPETITION:
            return "1/2-1/2 {Draw by repetition}\n";
        case STALEMATE:
            return "1/2-1/2 {Stalemate}\n";
        case BLACK_RESIGNS:
            return "1-0 {Black resigns}\n";
        case WHITE_MATES:
            return "1-0 {White mates}\n";
        case WHITE_RESIGNS:
            return "0-1 {White resigns}\n";
        case BLACK_MATES:
            return "0-1 {Black mates}\n";
        default:
            return "";
    }
}

}  // namespace tarn
