#include "games/match_game.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>

#include "board/draw_rules.h"
#include "board/fen.h"
#include "board/notation.h"
#include "engine/engine.h"
#include "engine/player.h"
#include "games/san.h"
#include "nnue/network_file.h"
#include "search/scores.h"
#include "search/time_manager.h"

namespace tarn {

namespace {

constexpr int FIFTY_MOVE_PLIES = 100;
// How long an outside engine may take to answer "uci" and "isready" at a game's start.
constexpr auto OUTSIDE_START_TIME = std::chrono::seconds(30);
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
    GameClocks(const GameSettings& settings, bool softTimePerMove)
        : settings_(settings), softTimePerMove_(softTimePerMove) {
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
            if (softTimePerMove_) limits.softMs = settings_.timePerMove;
            limits.hardMs = settings_.timePerMove;
        }
        return limits;
    }

    // The same limits as an outside engine is told them: both clocks, or the time
    // per move; it answers within its clock and the grace, or it stalls.
    UciGo goFor(int side) const {
        UciGo go;
        // A depth this deep bounds nothing; some engines told it play to it, clock or not.
        if (settings_.depth < DEEPEST_GAME_DEPTH) go.depth = settings_.depth;
        if (settings_.nodes != NO_NODE_LIMIT) go.nodes = settings_.nodes;
        std::int64_t within = settings_.stallMs;
        if (settings_.clock) {
            go.whiteMs = left_[WHITE];
            go.blackMs = left_[BLACK];
            go.incrementMs = settings_.clock->incrementMs;
            within = left_[side] + settings_.timeGraceMs;
        } else if (settings_.timePerMove != NO_TIME_LIMIT) {
            go.moveTimeMs = settings_.timePerMove;
            within += std::min<std::int64_t>(settings_.timePerMove, settings_.stallMs);
        }
        go.answerWithin = std::chrono::milliseconds(within);
        return go;
    }

    // Takes a move's time from the side's clock and adds the increment; false
    // when the clock ran out, past the grace, before the move was made.
    bool charge(int side, std::int64_t spentMs) {
        if (!settings_.clock) return true;
        left_[side] -= spentMs;
        if (left_[side] < -settings_.timeGraceMs) return false;
        left_[side] = std::max<std::int64_t>(left_[side], 0) + settings_.clock->incrementMs;
        return true;
    }

    std::int64_t left(int side) const { return left_[side]; }

  private:
    const GameSettings& settings_;
    bool softTimePerMove_;
    std::int64_t left_[2];
};

std::string sideName(int side) {
    return side == WHITE ? "White" : "Black";
}

// The way an outside engine's fault ends its game, in the record's comment.
std::string faultText(UciFault fault, int side, const std::string& sent) {
    switch (fault) {
        case UciFault::CRASHED:
            return sideName(side) + "'s engine crashed";
        case UciFault::STALLED:
            return sideName(side) + "'s engine stalled";
        case UciFault::ILLEGAL_MOVE:
            return sideName(side) + "'s illegal move '" + sent + "'";
        case UciFault::NONE:
            break;
    }
    return "";
}

// What the mover's think chose, from either kind of side.
struct SideThink {
    Move move;
    // The mover's score of the move, from its side.
    int score = 0;
    int depth = 0;
    UciFault fault = UciFault::NONE;
    std::string sent;
};

// The result of the position before the side to move thinks, or empty.
PlayedGame endBeforeThinking(Board& board, int quietPlies) {
    PlayedGame ended;
    const int side = board.sideToMove;
    if (board.generateMoves().empty()) {
        const bool inCheck = board.isAttacked(board.kingSquare[side], side);
        ended.result = inCheck ? winFor(1 - side) : "1/2-1/2";
        ended.termination = inCheck ? "checkmate" : "stalemate";
    } else if (isThreefoldRepetition(board)) {
        ended = {{}, "1/2-1/2", "threefold repetition"};
    } else if (quietPlies >= FIFTY_MOVE_PLIES) {
        ended = {{}, "1/2-1/2", "fifty-move rule"};
    } else if (insufficientMaterial(board)) {
        ended = {{}, "1/2-1/2", "insufficient material"};
    }
    return ended;
}

// Has this engine's own game-end code declared its side lost?
bool hasLost(int gameState, bool playsWhite) {
    if (playsWhite) return gameState == WHITE_RESIGNS || gameState == BLACK_MATES;
    return gameState == BLACK_RESIGNS || gameState == WHITE_MATES;
}

bool isDraw(int gameState) {
    return gameState == DRAW_BY_REPETITION || gameState == STALEMATE;
}

// The result once either engine's latest think has ended the game, or empty. Only
// the engine that has just thought can hold a new code: the other's was judged
// after its own think.
std::string enginesVerdict(const Engine& white, const Engine& black) {
    if (hasLost(white.gameState, true)) return winFor(BLACK);
    if (hasLost(black.gameState, false)) return winFor(WHITE);
    if (isDraw(white.gameState) || isDraw(black.gameState)) return "1/2-1/2";
    return "";
}

// One game under its rules, move by move.
class GameRun {
  public:
    GameRun(GameSide white, GameSide black, const GameSettings& settings, const GameRules& rules,
            const MoveWatcher& watcher)
        : sides_{white, black},
          settings_(settings),
          rules_(rules),
          watcher_(watcher),
          clocks_(settings, rules.softTimePerMove) {
        game_.clocked = settings.clock.has_value();
    }

    PlayedGame play(std::ostream* progress) {
        for (int ply = 0;; ++ply) {
            Board& board = *sides_[WHITE].engine.board;
            if (rules_.judge == GameJudge::BOARD && endedByTheBoard(board)) break;
            const std::int64_t began = settings_.timer();
            const SideThink think = thinkOf(board);
            const std::int64_t spent = settings_.timer() - began;
            if (endedByTheThink(board, think, ply, spent)) break;
            game_.notes.push_back({think.score, think.depth, spent});
            const std::string adjudicated = rules_.judge == GameJudge::BOARD
                                                ? watch_.record(board.sideToMove, think.score, ply)
                                                : "";
            make(board, think);
            if (progress && ply % 2 == 0) *progress << '.' << std::flush;
            if (end(adjudicated, "adjudication")) break;
        }
        return std::move(game_);
    }

  private:
    // Ends the game when there is a result; whether it did.
    bool end(std::string result, std::string termination) {
        if (result.empty()) return false;
        game_.result = std::move(result);
        game_.termination = std::move(termination);
        return true;
    }

    SideThink thinkOf(Board& board) {
        const GameSide& mover = sides_[board.sideToMove];
        if (mover.outside) {
            UciAnswer answer = mover.outside->think(board, clocks_.goFor(board.sideToMove));
            return {answer.move, answer.score, answer.depth, answer.fault, std::move(answer.sent)};
        }
        const ThinkLimits limits{clocks_.limitsFor(board.sideToMove)};
        const ChosenMove chosen = mover.engine.chooseMove(mover.search, limits);
        return {chosen.move, chosen.score, chosen.depth, UciFault::NONE, {}};
    }

    bool endedByTheBoard(Board& board) {
        PlayedGame ended = endBeforeThinking(board, quietPlies_);
        return end(std::move(ended.result), std::move(ended.termination));
    }

    // Once the mover has thought: the ply limit, an outside engine's fault, its
    // clock, then the judge on the think. An engine that stalls on a clock has
    // let it run out.
    bool endedByTheThink(const Board& board, const SideThink& think, int ply,
                         std::int64_t spentMs) {
        const int mover = board.sideToMove;
        if (ply == rules_.plyLimit) return end(std::string(rules_.plyLimitResult), "move limit");
        const bool stalledOnClock = think.fault == UciFault::STALLED && settings_.clock;
        if (think.fault != UciFault::NONE && !stalledOnClock)
            return end(winFor(1 - mover), faultText(think.fault, mover, think.sent));
        if (!clocks_.charge(mover, spentMs) || stalledOnClock) {
            return end(hasLoneKing(board, 1 - mover) ? "1/2-1/2" : winFor(1 - mover),
                       "time forfeit");
        }
        if (settings_.clock) game_.clocksMs.push_back(clocks_.left(mover));
        if (rules_.judge == GameJudge::ENGINES)
            return end(enginesVerdict(sides_[WHITE].engine, sides_[BLACK].engine), "");
        return think.score <= -MATE_BOUND && end(winFor(1 - mover), "resigns");
    }

    // Writes the move down and makes it on both boards; each engine keeps its own copy of the game.
    void make(Board& board, const SideThink& think) {
        const Move& move = think.move;
        if (watcher_) watcher_(board, move, think.score);
        quietPlies_ = (move.piece == PAWN || move.isCapture) ? 0 : quietPlies_ + 1;
        const bool san = rules_.record.notation == MoveNotation::SAN;
        game_.moves.push_back(san ? moveToSan(board, move) : moveToText(move));
        for (const GameSide& side : sides_) {
            side.engine.board->makeMove(move);
            if (side.outside) side.outside->played(move);
        }
    }

    const GameSide sides_[2];
    const GameSettings& settings_;
    const GameRules& rules_;
    const MoveWatcher& watcher_;
    GameClocks clocks_;
    ScoreWatch watch_;
    int quietPlies_ = 0;
    PlayedGame game_;
};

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
    // Both engines draw their keys from the game's seed and reseed with it at the
    // start, and the two learn their move ordering together, from nothing.
    for (const int side : {WHITE, BLACK}) {
        engines[side] = createEngineWithParameters(players[side]->weights, seed);
        searches[side] = players[side]->search;
        Engine& engine = *engines[side];
        engine.output = nullptr;
        engine.setSearchConstants(players[side]->constants);
        if (!players[side]->network.empty()) {
            auto network = std::make_shared<nnue::Network>();
            if (auto error = nnue::loadNetwork(players[side]->network, *network)) return error;
            engine.setNetwork(std::move(network));
        }
        // Built now, so that the first move's think does not pay for it.
        if (!players[side]->outside) engine.prepare(searches[side]);
    }
    engines[BLACK]->shareHistoryWith(*engines[WHITE]);
    for (auto& engine : engines) {
        if (auto error = setUpStart(*engine->board, start)) return error;
    }
    for (const int side : {WHITE, BLACK}) {
        if (!players[side]->outside) continue;
        outside[side] =
            std::make_unique<UciPlayer>(*players[side]->outside, start.fen, start.moves);
        opened[side] = outside[side]->open(OUTSIDE_START_TIME);
    }
    return std::nullopt;
}

PlayedGame runGame(GameSide white, GameSide black, const GameSettings& settings,
                   const GameRules& rules, std::ostream* progress, const MoveWatcher& watcher) {
    return GameRun(white, black, settings, rules, watcher).play(progress);
}

PlayedGame playToolGame(const MatchPlayer& white, const MatchPlayer& black, const GameStart& start,
                        const GameSettings& settings, const MoveWatcher& watcher) {
    GameEngines players;
    if (auto error = players.setUp(white, black, start, settings.seed)) return {{}, "*", *error};
    for (const int side : {WHITE, BLACK}) {
        if (players.opened[side] == UciFault::NONE) continue;
        const std::string how = players.opened[side] == UciFault::STALLED
                                    ? "'s engine did not answer at its start"
                                    : "'s engine did not start";
        return {{}, winFor(1 - side), sideName(side) + how};
    }
    return runGame({*players.engines[WHITE], players.searches[WHITE], players.outside[WHITE].get()},
                   {*players.engines[BLACK], players.searches[BLACK], players.outside[BLACK].get()},
                   settings, TOOL_RULES, nullptr, watcher);
}

std::string terminationTag(const PlayedGame& game) {
    const std::string& how = game.termination;
    if (game.result == "*") return "unterminated";
    if (how == "adjudication" || how == "move limit") return "adjudication";
    if (how == "time forfeit") return "time forfeit";
    if (how.find("illegal move") != std::string::npos) return "rules infraction";
    if (how.find("engine") != std::string::npos) return "abandoned";
    return "normal";
}

}  // namespace tarn
