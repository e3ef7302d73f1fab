#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "games/engine_process.h"
#include "games/uci_engine_command.h"

namespace tarn {

// The limits of one "go": both clocks when the game has them, else a fixed time;
// the nodes and depth where they bound the think; and how long the engine may
// take to answer before it counts as stalled.
struct UciGo {
    std::optional<std::int64_t> whiteMs;
    std::optional<std::int64_t> blackMs;
    std::int64_t incrementMs = 0;
    std::optional<std::int64_t> moveTimeMs;
    std::optional<std::int64_t> nodes;
    std::optional<int> depth;
    std::chrono::milliseconds answerWithin{0};
};

// Why an outside engine gave no move the rules accept.
enum class UciFault { NONE, CRASHED, STALLED, ILLEGAL_MOVE };

// What one think of the engine gave: the legal move with the score (from the
// mover's side, mates as the search's mate scores) and depth of its last `info`,
// or the fault and, for an illegal move, the text it sent.
struct UciAnswer {
    UciFault fault = UciFault::NONE;
    Move move;
    // The last score the engine told, from its side.
    int score = 0;
    int depth = 0;
    std::string sent;
};

// One game's outside engine: started for the game and ended with it, so that a
// crash or a hang costs only the game it happened in.
class UciPlayer {
  public:
    // Starts the program; the game's start (a FEN, empty for the initial
    // position, and the coordinate moves from it) is sent before every "go".
    UciPlayer(const UciEngineCommand& engine, const std::string& startFen,
              const std::vector<std::string>& startMoves);

    // "uci", the options, "ucinewgame" and "isready", each answered within
    // `within`; the fault when the engine does not get that far.
    UciFault open(std::chrono::milliseconds within);

    // The engine's move in the position the board holds (the start and every
    // move `played` since).
    UciAnswer think(Board& board, const UciGo& go);
    // A move of either side, made on the game's board.
    void played(const Move& move);

  private:
    // Reads lines until one starts with `word`; false when the engine closed or the time ran out.
    EngineProcess::Read waitFor(std::string_view word, EngineProcess::Deadline deadline,
                                std::string* line = nullptr);
    std::string positionCommand() const;

    UciEngineCommand engine_;
    EngineProcess process_;
    std::string startFen_;
    std::vector<std::string> moves_;
};

}  // namespace tarn
