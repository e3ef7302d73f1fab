#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "engine/engine.h"
#include "games/game_rules.h"
#include "games/match_player.h"
#include "games/time_control.h"
#include "games/uci_player.h"
#include "search/clock.h"

namespace tarn {

// The deepest iteration of the tools' games: a limit this deep bounds nothing,
// and outside engines are not told it.
inline constexpr int DEEPEST_GAME_DEPTH = 60;

// Where a game starts: a FEN (empty for the initial position) and coordinate
// moves played from it before the engines take over.
struct GameStart {
    std::string fen;
    std::vector<std::string> moves;
};

// How the engines play: what the MoveLimits of every move come from (the time
// per move or the clock, the depth and the nodes), and the seed of the process-wide
// generator and the cleared history tables at the start of the game, so that a
// game at a fixed depth or node count depends only on what it was given.
struct GameSettings {
    // Milliseconds per move, when the game has no clock.
    int timePerMove = 1000000;
    int depth = 4;
    std::uint32_t seed = 1;
    std::int64_t nodes = NO_NODE_LIMIT;
    // A clock for each side, which the time of each move then comes from; a side
    // whose clock runs out loses the game.
    std::optional<TimeControl> clock;
    // Kept back from every move's time for the game's own work between the moves.
    std::int64_t moveOverheadMs = 10;
    // How far past its clock a move may end before the side loses on time; the
    // clock then reads 0 before the increment.
    std::int64_t timeGraceMs = 25;
    // Without a clock, how long an outside engine may think beyond its time per
    // move (or at all, without one) before it counts as stalled.
    std::int64_t stallMs = 60000;
    // What the clocks read, in milliseconds: steady, so that the time of day can jump.
    Clock timer = wallClock;
};

// What the mover's think said of its move: its score (from the mover's side),
// depth and time.
struct MoveNote {
    int score = 0;
    int depth = 0;
    std::int64_t timeMs = 0;

    friend bool operator==(const MoveNote&, const MoveNote&) = default;
};

// A finished game: its moves in the notation of its record, the PGN result ("*"
// when unfinished) and why it ended; with a clock, the mover's time left after
// each move; the note of each move; and whether the game had a clock (which
// makes the notes' times part of the record).
struct PlayedGame {
    std::vector<std::string> moves;
    std::string result;
    std::string termination;
    std::vector<std::int64_t> clocksMs = {};
    std::vector<MoveNote> notes = {};
    bool clocked = false;
};

// Plies made since the initial position at a FEN's move number: (n - 1) * 2,
// plus one when Black is to move; 0 without a move number.
int pliesOfFen(std::string_view fen);

// PGN's Termination tag for a game's way of ending: "normal", "adjudication",
// "time forfeit", "rules infraction" (an illegal move) or "abandoned" (an engine
// that crashed or stalled); "unterminated" for a game without a result.
std::string terminationTag(const PlayedGame& game);

// Sets the board to the start; the undo stack is padded to the FEN's plies (as
// irreversible entries no repetition can match) so that the evaluation's opening
// condition sees the game's ply count. The reason when the FEN or a move fails.
std::optional<std::string> setUpStart(Board& board, const GameStart& start);

// The two engines of a game, each with its own board set to the start; a side
// played by an outside engine keeps its board in its engine and has its
// UciPlayer, opened for the game, and what opening it gave.
struct GameEngines {
    std::unique_ptr<Engine> engines[2];
    SearchKind searches[2] = {SearchKind::CLASSIC, SearchKind::CLASSIC};
    std::unique_ptr<UciPlayer> outside[2];
    UciFault opened[2] = {UciFault::NONE, UciFault::NONE};

    // Both engines draw their position keys from the seed, the history tables are
    // cleared and the generator is seeded again for the game: nothing of it
    // depends on the time of day or on what ran before. The reason when the
    // start is not a position or a move fails.
    std::optional<std::string> setUp(const MatchPlayer& white, const MatchPlayer& black,
                                     const GameStart& start, std::uint32_t seed);
};

// One side of a game: its engine, its board at the game's start, and the search
// it plays; or an outside engine that chooses the side's moves, the engine then
// only keeping the side's board.
struct GameSide {
    Engine& engine;
    SearchKind search;
    UciPlayer* outside = nullptr;
};

// Sees each move the engines play, with the board before it and the mover's search
// score of it.
using MoveWatcher = std::function<void(const Board& before, const Move& move, int score)>;

// The self-play game of every tool: white against black, each with its own board,
// search and hash table, from the position both boards hold, until the rules end
// it. A dot goes to `progress` after every move of the side that moved first.
PlayedGame runGame(GameSide white, GameSide black, const GameSettings& settings,
                   const GameRules& rules, std::ostream* progress = nullptr,
                   const MoveWatcher& watcher = {});

// A game of tarn-tool's selfplay and match between fresh engines (GameEngines):
// it ends on mate, stalemate, threefold repetition, the fifty-move rule, bare
// kings or a lone minor piece, a side that sees itself mated, both sides' scores
// agreeing on a decisive or a dead-drawn game for several moves, or at the move
// limit as a draw. An outside engine that does not start, crashes, stalls or
// sends a move the rules forbid loses the game.
PlayedGame playToolGame(const MatchPlayer& white, const MatchPlayer& black, const GameStart& start,
                        const GameSettings& settings, const MoveWatcher& watcher = {});

}  // namespace tarn
