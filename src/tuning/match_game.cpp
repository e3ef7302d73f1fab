#include "tuning/match_game.h"

#include <cstdlib>
#include <sstream>

#include "board/draw_rules.h"
#include "board/fen.h"
#include "board/random.h"
#include "engine/engine.h"
#include "engine/player.h"
#include "modern/time_manager.h"
#include "search/history.h"
#include "search/search.h"
#include "tuning/san.h"

namespace tarn {

namespace {

constexpr int MOVE_LIMIT_PLIES = 300;
constexpr int FIFTY_MOVE_PLIES = 100;
// Both sides' scores beyond this, with the same side ahead, for this many plies in a row.
constexpr int DECISIVE_SCORE = 1000;
constexpr int DECISIVE_PLIES = 8;
// Both sides' scores within this, after this ply, for this many plies in a row.
constexpr int DRAWN_SCORE = 10;
constexpr int DRAWN_AFTER_PLY = 80;
constexpr int DRAWN_PLIES = 12;

// Distinct keys for the padding, so that no repetition test matches them.
constexpr std::uint64_t PADDING_KEY = 0x9E3779B97F4A7C15ull;

std::string winFor(int colour) {
    return colour == WHITE ? "1-0" : "0-1";
}

// Follows the scores of the game for the adjudications.
struct ScoreWatch {
    int decisiveRun = 0;
    int decisiveSide = WHITE;
    int drawnRun = 0;

    // Records the mover's score; the adjudicated result, or empty.
    std::string record(int mover, int score, int ply) {
        const int whiteScore = mover == WHITE ? score : -score;
        const int ahead = whiteScore > 0 ? WHITE : BLACK;
        if (std::abs(score) >= DECISIVE_SCORE) {
            decisiveRun = (decisiveRun > 0 && decisiveSide == ahead) ? decisiveRun + 1 : 1;
            decisiveSide = ahead;
        } else {
            decisiveRun = 0;
        }
        drawnRun = (ply >= DRAWN_AFTER_PLY && std::abs(score) <= DRAWN_SCORE) ? drawnRun + 1 : 0;
        if (decisiveRun >= DECISIVE_PLIES) return winFor(decisiveSide);
        if (drawnRun >= DRAWN_PLIES) return "1/2-1/2";
        return "";
    }
};

// The side has nothing but its king, so it cannot mate a side whose clock ran out.
bool hasLoneKing(const Board& board, int side) {
    for (int square = 0; square < 64; ++square) {
        if (board.colours[square] == side && board.pieces[square] != KING) return false;
    }
    return true;
}

// Each side's clock, or the fixed time per move of a game without one.
class GameClocks {
  public:
    explicit GameClocks(const GameSettings& settings) : settings_(settings) {
        const std::int64_t base = settings.clock ? settings.clock->baseMs : 0;
        left_[WHITE] = base;
        left_[BLACK] = base;
    }

    MoveLimits limitsFor(int side) const {
        MoveLimits limits;
        limits.depth = settings_.depth;
        limits.nodes = settings_.nodes;
        if (settings_.clock) {
            ClockState state;
            state.remaining = left_[side];
            state.increment = settings_.clock->incrementMs;
            state.overhead = settings_.moveOverheadMs;
            const MoveTime time = planMoveTime(state);
            limits.softMs = time.soft;
            limits.hardMs = time.hard;
        } else {
            limits.softMs = settings_.timePerMove;
            limits.hardMs = settings_.timePerMove;
        }
        return limits;
    }

    // Takes a move's time from the side's clock and adds the increment; false
    // when the clock ran out before the move was made.
    bool charge(int side, std::int64_t spentMs) {
        if (!settings_.clock) return true;
        left_[side] -= spentMs;
        if (left_[side] < 0) return false;
        left_[side] += settings_.clock->incrementMs;
        return true;
    }

    std::int64_t left(int side) const { return left_[side]; }

  private:
    const GameSettings& settings_;
    std::int64_t left_[2];
};

// The result of the position before the side to move thinks, or empty.
PlayedGame endBeforeThinking(Board& board, int quietPlies, int ply) {
    PlayedGame ended;
    const int side = board.sideToMove;
    if (board.generateMoves().empty()) {
        const bool inCheck = board.isAttacked(board.kingSquare[side], side);
        ended.result = inCheck ? winFor(1 - side) : "1/2-1/2";
        ended.termination = inCheck ? "checkmate" : "stalemate";
    } else if (isThreefoldRepetition(board)) {
        ended = {{}, "1/2-1/2", "threefold repetition", {}};
    } else if (quietPlies >= FIFTY_MOVE_PLIES) {
        ended = {{}, "1/2-1/2", "fifty-move rule", {}};
    } else if (insufficientMaterial(board)) {
        ended = {{}, "1/2-1/2", "insufficient material", {}};
    } else if (ply >= MOVE_LIMIT_PLIES) {
        ended = {{}, "1/2-1/2", "move limit", {}};
    }
    return ended;
}

}  // namespace

int pliesOfFen(std::string_view fen) {
    std::istringstream fields{std::string(fen)};
    std::string placement, side, castling, enPassant, halfMoves;
    int moveNumber = 1;
    fields >> placement >> side >> castling >> enPassant >> halfMoves;
    if (!(fields >> moveNumber) || moveNumber < 1 || moveNumber > 10000) moveNumber = 1;
    return (moveNumber - 1) * 2 + (side == "b" ? 1 : 0);
}

std::optional<std::string> setUpStart(Board& board, const GameStart& start) {
    board.setInitialPosition();
    if (!start.fen.empty()) {
        if (auto error = setFromFen(board, start.fen)) return "bad FEN: " + *error;
        const int plies = pliesOfFen(start.fen);
        if (board.undoStack.size() < static_cast<std::size_t>(plies) + 1024) {
            board.undoStack.resize(static_cast<std::size_t>(plies) + 1024);
        }
        for (int i = 0; i < plies; ++i) {
            UndoEntry& entry = board.undoStack[static_cast<std::size_t>(i)];
            entry = UndoEntry{};
            entry.key = PADDING_KEY * static_cast<std::uint64_t>(i + 1);
            entry.irreversible = 1;
        }
        board.undoCount = plies;
    }
    for (const std::string& text : start.moves) {
        const auto move = parseGameMove(board, text);
        if (!move) return "illegal start move '" + text + "'";
        board.makeMove(*move);
    }
    return std::nullopt;
}

std::optional<std::string> GameEngines::setUp(const MatchPlayer& white, const MatchPlayer& black,
                                              const GameStart& start, std::uint32_t seed) {
    const MatchPlayer* players[2] = {&white, &black};
    for (const int side : {WHITE, BLACK}) {
        // Each Board reseeds the generator from the time of day once its keys are
        // drawn: seeded again here, the keys of both come from the game's seed.
        seedRandom(seed);
        engines[side] = createEngineWithParameters(players[side]->weights);
        searches[side] = players[side]->search;
        Engine& engine = *engines[side];
        engine.output = nullptr;
        // Built now, so that the first move's think does not pay for it.
        if (searches[side] == SearchKind::MODERN) modernSearchOf(engine);
    }
    for (auto& engine : engines) {
        if (auto error = setUpStart(*engine->board, start)) return error;
    }
    resetHistory();
    seedRandom(seed);
    return std::nullopt;
}

PlayedGame playMatchGame(const MatchPlayer& white, const MatchPlayer& black, const GameStart& start,
                         const GameSettings& settings) {
    GameEngines players;
    if (auto error = players.setUp(white, black, start, settings.seed))
        return {{}, "*", *error, {}};
    PlayedGame game;
    ScoreWatch watch;
    GameClocks clocks(settings);
    int quietPlies = 0;
    for (int ply = 0;; ++ply) {
        Board& board = *players.engines[WHITE]->board;
        PlayedGame ended = endBeforeThinking(board, quietPlies, ply);
        if (!ended.result.empty()) {
            ended.moves = std::move(game.moves);
            ended.clocksMs = std::move(game.clocksMs);
            return ended;
        }
        const int mover = board.sideToMove;
        Engine& engine = *players.engines[mover];
        const std::int64_t began = settings.timer();
        const Move move = chooseMove(engine, players.searches[mover], clocks.limitsFor(mover)).move;
        if (!clocks.charge(mover, settings.timer() - began)) {
            game.result = hasLoneKing(board, 1 - mover) ? "1/2-1/2" : winFor(1 - mover);
            game.termination = "time forfeit";
            return game;
        }
        if (settings.clock) game.clocksMs.push_back(clocks.left(mover));
        if (move.score <= -MATE_BOUND) {
            game.result = winFor(1 - mover);
            game.termination = "resigns";
            return game;
        }
        const std::string adjudicated = watch.record(mover, move.score, ply);
        quietPlies = (move.piece == PAWN || move.isCapture) ? 0 : quietPlies + 1;
        game.moves.push_back(moveToSan(board, move));
        for (auto& player : players.engines) player->board->makeMove(move);
        if (!adjudicated.empty()) {
            game.result = adjudicated;
            game.termination = "adjudication";
            return game;
        }
    }
}

}  // namespace tarn
