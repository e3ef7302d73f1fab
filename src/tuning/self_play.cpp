#include <optional>
#include <ostream>
#include <sstream>

#include "board/notation.h"
#include "engine/think.h"
#include "tuning/calendar_time.h"
#include "tuning/pgn_header.h"
#include "tuning/test_and_tune.h"

namespace tarn {

namespace {

inline constexpr int MOVE_LIMIT = 120;

// Has this engine's own game-end code declared its side lost?
bool hasLost(int gameState, bool playsWhite) {
    if (playsWhite) return gameState == WHITE_RESIGNS || gameState == BLACK_MATES;
    return gameState == BLACK_RESIGNS || gameState == WHITE_MATES;
}

bool isDraw(int gameState) {
    return gameState == DRAW_BY_REPETITION || gameState == STALEMATE;
}

// The outcome once either engine's latest think has ended the game; each engine
// judges only from its own think.
std::optional<GameOutcome> decidedOutcome(const Engine& engine1, const Engine& engine2,
                                          bool engine1White) {
    if (hasLost(engine1.gameState, engine1White)) return GameOutcome::ENGINE2_WON;
    if (hasLost(engine2.gameState, !engine1White)) return GameOutcome::ENGINE1_WON;
    if (isDraw(engine1.gameState) || isDraw(engine2.gameState)) return GameOutcome::DRAW;
    return std::nullopt;
}

// The number before a white move, with a line end before every fifth move number.
void writeMoveNumber(std::ostream& pgn, int moveNumber, int& movesOnLine) {
    if (movesOnLine == 4) {
        pgn << '\n';
        movesOnLine = 0;
    }
    ++movesOnLine;
    pgn << moveNumber + 1 << ". ";
}

}  // namespace

std::string formatTime(const std::tm& time, const char* format) {
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}

std::tm localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

const char* pgnResult(GameOutcome outcome, bool engine1White) {
    switch (outcome) {
        case GameOutcome::ENGINE1_WON:
            return engine1White ? "1-0" : "0-1";
        case GameOutcome::ENGINE2_WON:
            return engine1White ? "0-1" : "1-0";
        case GameOutcome::DRAW:
            return "1/2-1/2";
        case GameOutcome::UNFINISHED:
            return "*";
    }
    return "*";
}

void writeGameHeader(std::ostream& pgn, const std::tm& started, int round, const std::string& white,
                     const std::string& black, const char* result) {
    pgn << "[Event \"Tarnis Test\"]\n"
        << "[Site \"Home\"]\n"
        << "[Date \"" << formatTime(started, "%Y.%m.%d") << "\"]\n"
        << "[Round \"" << round << "\"]\n"
        << "[White \"" << white << "\"]\n"
        << "[Black \"" << black << "\"]\n"
        << "[Result \"" << result << "\"]\n"
        << "[Time \"" << formatTime(started, "%H:%M:%S") << "\"]\n"
        << '\n';
}

std::string gameRecord(const std::tm& started, int round, const std::string& white,
                       const std::string& black, const std::string& moves, const char* result) {
    std::ostringstream record;
    writeGameHeader(record, started, round, white, black, result);
    record << moves << result;
    return record.str();
}

TestAndTune::TestAndTune(ToolOptions options) : options_(std::move(options)) {}

GameOutcome TestAndTune::playGame(bool engine1White, int timePerMove, std::ostream& pgn) {
    Engine& white = engine1White ? *engine1 : *engine2;
    Engine& black = engine1White ? *engine2 : *engine1;
    const int depthLimit = options_.depthLimit;
    Move move = think(white, timePerMove, depthLimit);
    int movesOnLine = 0;
    bool whiteToMove = true;
    int moveNumber = 0;
    for (;;) {
        if (const std::optional<GameOutcome> outcome =
                decidedOutcome(*engine1, *engine2, engine1White)) {
            if (*outcome == GameOutcome::ENGINE1_WON) ++engine1Wins;
            if (*outcome == GameOutcome::ENGINE2_WON) ++engine2Wins;
            return *outcome;
        }

        engine1->board->makeMove(move);
        engine2->board->makeMove(move);
        const bool wroteWhiteMove = whiteToMove;
        if (whiteToMove) {
            writeMoveNumber(pgn, moveNumber, movesOnLine);
            out() << '.' << std::flush;
        }
        pgn << moveToText(move) << ' ';

        whiteToMove = !whiteToMove;
        move = think(whiteToMove ? white : black, timePerMove, depthLimit);
        if (moveNumber == MOVE_LIMIT) return GameOutcome::UNFINISHED;
        if (wroteWhiteMove) ++moveNumber;
    }
}

}  // namespace tarn
