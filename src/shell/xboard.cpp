#include "shell/xboard.h"

#include <csignal>
#include <optional>
#include <ostream>
#include <string>

#include "board/draw_rules.h"
#include "board/fen.h"
#include "engine/game_state.h"
#include "engine/identity.h"
#include "shell/computer_move.h"
#include "shell/current_engine.h"
#include "shell/input.h"
#include "shell/limits.h"
#include "shell/notation.h"
#include "shell/pattern.h"
#include "shell/xboard_edit.h"
#include "shell/xboard_log.h"
#include "text/characters.h"
#include "text/words.h"

namespace tarn {

namespace {

const std::string FEATURES =
    "feature colors=1\n"
    "feature myname=\"" +
    std::string(ENGINE_NAME) + " by " + std::string(ENGINE_AUTHOR) +
    "\"\n"
    "feature time=1\n"
    "feature pause=0\n"
    "feature sigint=0\n"
    "feature sigterm=0\n"
    "feature reuse=0\n"
    "feature draw=1\n"
    "feature random=0\n"
    "feature variants=\"normal\"\n"
    "feature setboard=0\n"
    "feature ping=1\n"
    "feature ics=0\n"
    "feature name=1\n"
    "feature analyze=0\n"
    "feature done=1\n";

// Only "quit" ends the loop; end of input ends it without a command.
enum class Next { Continue, End };

// Blanks alone are ignored like an empty line.
bool isBlankLine(std::string_view line) {
    for (const char c : line)
        if (!isSpace(c)) return false;
    return true;
}

// The command word of a line.
std::string firstWord(std::string_view line) {
    std::size_t position = 0;
    return std::string(scanWord(line, position));
}

class XBoardMode {
  public:
    XBoardMode(std::istream& in, std::ostream& out, const std::string& logPath)
        : in_(in), out_(out), log_(logPath) {}
    void run();

  private:
    struct Row {
        std::string_view word;
        Next (XBoardMode::*action)(std::string_view line);
    };
    static const Row rows[];

    Engine& engine() { return currentEngine(); }
    Board& board() { return *currentEngine().board; }
    void start();
    void finish();
    void enginesTurn();
    void playEngineMove(const Move& move);
    void playAndClaimMate(const Move& move);
    void endGame(const Move& move);
    Next command(std::string_view line);
    Next interfaceMove(std::string_view line);
    // The single number a pattern reads from the line, if it reads one.
    static std::optional<int> number(std::string_view line, std::string_view pattern);

    Next xboard(std::string_view line);
    Next newGame(std::string_view line);
    Next quit(std::string_view line);
    Next protover(std::string_view line);
    Next ping(std::string_view line);
    Next variant(std::string_view line);
    Next name(std::string_view line);
    Next ignore(std::string_view line);
    Next level(std::string_view line);
    Next result(std::string_view line);
    Next force(std::string_view line);
    Next white(std::string_view line);
    Next black(std::string_view line);
    Next searchTime(std::string_view line);
    Next searchDepth(std::string_view line);
    Next time(std::string_view line);
    Next opponentTime(std::string_view line);
    Next go(std::string_view line);
    Next hint(std::string_view line);
    Next undo(std::string_view line);
    Next remove(std::string_view line);
    Next post(std::string_view line);
    Next noPost(std::string_view line);
    Next edit(std::string_view line);
    // A line while a position is being set up: an edit command or ".".
    Next editCommand(std::string_view line);
    void finishEdit();
    void unknownCommand(std::string_view word);

    std::istream& in_;
    std::ostream& out_;
    XBoardLog log_;
    int computerSide_ = NO_SIDE;
    bool forceMode_ = false;
    SearchLimits limits_ = XBOARD_LIMITS;
    // The increment of the GUI's clock, from "level", for planning on "time".
    int incrementMilliseconds_ = 0;
    // The position being set up between "edit" and ".".
    std::optional<EditedPosition> edit_;
};

// The protocol's commands, in the order they are tried.
const XBoardMode::Row XBoardMode::rows[] = {
    {"xboard", &XBoardMode::xboard},
    {"new", &XBoardMode::newGame},
    {"quit", &XBoardMode::quit},
    {"protover", &XBoardMode::protover},
    {"ping", &XBoardMode::ping},
    {"variant", &XBoardMode::variant},
    {"name", &XBoardMode::name},
    {"accepted", &XBoardMode::ignore},
    {"level", &XBoardMode::level},
    {"hard", &XBoardMode::ignore},
    {"easy", &XBoardMode::ignore},
    {"computer", &XBoardMode::ignore},
    {"?", &XBoardMode::ignore},
    {"random", &XBoardMode::ignore},
    // Tarn never accepts a draw offer, and a refusal needs no answer.
    {"draw", &XBoardMode::ignore},
    // The interface's answer to a feature it does not take; nothing to do.
    {"rejected", &XBoardMode::ignore},
    {"result", &XBoardMode::result},
    {"force", &XBoardMode::force},
    {"white", &XBoardMode::white},
    {"black", &XBoardMode::black},
    {"st", &XBoardMode::searchTime},
    {"sd", &XBoardMode::searchDepth},
    {"time", &XBoardMode::time},
    {"otim", &XBoardMode::opponentTime},
    {"go", &XBoardMode::go},
    {"hint", &XBoardMode::hint},
    {"undo", &XBoardMode::undo},
    {"remove", &XBoardMode::remove},
    {"post", &XBoardMode::post},
    {"nopost", &XBoardMode::noPost},
    {"edit", &XBoardMode::edit},
};

// Entry: signals, a new game, the empty line the interface expects.
void XBoardMode::start() {
    // The interface may signal the whole process group, and may close the
    // pipe while an answer is being written: neither must end the program.
    std::signal(SIGINT, SIG_IGN);
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    tarn::newGame(engine(), true);
    engine().output = &out_;
    out_ << '\n';
}

// "quit" and end of input: the log is closed and the engine destroyed.
void XBoardMode::finish() {
    out_.flush();
    log_.close();
    destroyCurrentEngine();
}

// Output is flushed every turn, so the interface never waits on a buffer.
void XBoardMode::run() {
    start();
    while (true) {
        out_.flush();
        if (!edit_ && !forceMode_ && board().sideToMove == computerSide_) {
            enginesTurn();
            continue;
        }
        const std::optional<std::string> line = readLine(in_);
        if (!line) break;
        if (isBlankLine(*line)) continue;
        if (command(*line) == Next::End) return;
    }
    finish();
}

// The engine thinks and moves, or announces the end of the game.
void XBoardMode::enginesTurn() {
    const Move move = thinkLegalMove(engine(), limits_);
    const GameState state = engine().gameState;
    const GameState ownMate = board().sideToMove == WHITE ? WHITE_MATES : BLACK_MATES;
    if (state == ownMate && !move.isEmpty()) {
        playAndClaimMate(move);
        return;
    }
    // The repetition think sees may lie one ply back; the interface accepts
    // the claim only for the position on the board, so otherwise play on.
    if (state == DRAW_BY_REPETITION && !move.isEmpty() && !isThreefoldRepetition(board()))
        engine().gameState = GAME_GOES_ON;
    if (engine().gameState == GAME_GOES_ON && !move.isEmpty()) {
        playEngineMove(move);
        return;
    }
    endGame(move);
}

// think announces its own mate only for a move that mates on the board; the
// interface takes the claim once the move stands there, so it goes first.
void XBoardMode::playAndClaimMate(const Move& move) {
    const std::string result = resultText(engine().gameState);
    playEngineMove(move);
    out_ << result;
    log_.write(result);
    computerSide_ = NO_SIDE;
}

// Announces, makes and logs one engine move.
void XBoardMode::playEngineMove(const Move& move) {
    const std::string text = moveToText(move);
    out_ << "move " << text << '\n';
    board().makeMove(move);
    log_.write("engine move " + text);
}

// The result of a game that think ended, its move not played. A resignation is
// also sent as the protocol's command, on which GUIs that read no result line
// act; one that took the result line first passes over it.
void XBoardMode::endGame(const Move& move) {
    const std::string result = resultText(engine().gameState);
    out_ << result;
    if (engine().gameState == WHITE_RESIGNS || engine().gameState == BLACK_RESIGNS)
        out_ << "resign\n";
    log_.write(result);
    log_.write("engine move " + moveToText(move));
    log_.write(result);
    computerSide_ = NO_SIDE;
}

// The first row whose word matches the line's first word runs; anything else is a move.
Next XBoardMode::command(std::string_view line) {
    if (edit_) return editCommand(line);
    const std::string word = firstWord(line);
    for (const Row& row : rows)
        if (word == row.word) return (this->*row.action)(line);
    return interfaceMove(line);
}

// The interface's move, or the error answer for a line that is none. The
// protocol's answer to an illegal move makes the interface take it back.
Next XBoardMode::interfaceMove(std::string_view line) {
    const Move move = parseMove(board(), line, PromotionLetters::EITHER_CASE);
    if (move.isEmpty()) {
        const std::string word = firstWord(line);
        if (!looksLikeMove(word)) {
            unknownCommand(word);
            return Next::Continue;
        }
        const std::string error = "Illegal move: " + word + "\n";
        out_ << error;
        log_.write(error);
        return Next::Continue;
    }
    board().makeMove(move);
    const std::string result = resultText(engine().gameState);
    if (!result.empty()) {
        out_ << result;
        log_.write(result);
    }
    log_.write("XBoard move " + moveToText(move));
    return Next::Continue;
}

void XBoardMode::unknownCommand(std::string_view word) {
    const std::string error = "Error (unknown command): " + std::string(word) + "\n";
    out_ << error;
    log_.write(error);
}

std::optional<int> XBoardMode::number(std::string_view line, std::string_view pattern) {
    const std::optional<ScannedFields> fields = scanPattern(line, pattern);
    if (!fields || fields->numbers.empty()) return std::nullopt;
    return fields->numbers.front();
}

Next XBoardMode::xboard(std::string_view) {
    out_ << "feature done=0\n";
    log_.write("xboard");
    return Next::Continue;
}

Next XBoardMode::newGame(std::string_view) {
    tarn::newGame(engine(), true);
    computerSide_ = BLACK;
    forceMode_ = false;
    log_.write("new");
    return Next::Continue;
}

Next XBoardMode::quit(std::string_view) {
    log_.write("quit");
    finish();
    return Next::End;
}

Next XBoardMode::protover(std::string_view) {
    out_ << FEATURES;
    return Next::Continue;
}

Next XBoardMode::ping(std::string_view line) {
    if (const std::optional<int> n = number(line, "%*s %d")) out_ << "pong " << *n << '\n';
    return Next::Continue;
}

Next XBoardMode::variant(std::string_view line) {
    const std::optional<ScannedFields> fields = scanPattern(line, "variant %s");
    if (!fields || fields->words.front() != "normal") out_ << "unknown variant\n";
    return Next::Continue;
}

Next XBoardMode::name(std::string_view line) {
    if (const std::optional<ScannedFields> fields = scanPattern(line, "name %s"))
        out_ << "opponent's name is " << fields->words.front() << '\n';
    return Next::Continue;
}

Next XBoardMode::ignore(std::string_view) {
    return Next::Continue;
}

// Read for its increment only; nothing is answered or logged.
Next XBoardMode::level(std::string_view line) {
    if (const std::optional<int> increment = levelIncrement(line))
        incrementMilliseconds_ = *increment;
    return Next::Continue;
}

Next XBoardMode::result(std::string_view) {
    computerSide_ = NO_SIDE;
    forceMode_ = true;
    return Next::Continue;
}

Next XBoardMode::force(std::string_view) {
    computerSide_ = NO_SIDE;
    forceMode_ = true;
    log_.write("force");
    return Next::Continue;
}

// "white" and "black" keep force mode as it is.
Next XBoardMode::white(std::string_view) {
    giveMoveTo(board(), WHITE);
    computerSide_ = BLACK;
    log_.write("white");
    return Next::Continue;
}

Next XBoardMode::black(std::string_view) {
    giveMoveTo(board(), BLACK);
    computerSide_ = WHITE;
    log_.write("black");
    return Next::Continue;
}

Next XBoardMode::searchTime(std::string_view line) {
    if (const std::optional<int> n = number(line, "st %d")) {
        limits_ = limitsForSeconds(*n);
        log_.write("st " + std::to_string(limits_.timeLimit));
    }
    return Next::Continue;
}

Next XBoardMode::searchDepth(std::string_view line) {
    if (const std::optional<int> n = number(line, "sd %d")) {
        limits_ = limitsForDepth(*n);
        log_.write("sd " + std::to_string(*n));
    }
    return Next::Continue;
}

// The log shows the clock's share; the think keeps the GUI's lag in reserve.
Next XBoardMode::time(std::string_view line) {
    if (const std::optional<int> n = number(line, "time %d")) {
        limits_ = plannedForClock(*n, incrementMilliseconds_);
        log_.write("time " + std::to_string(limitsForClock(*n).timeLimit));
    }
    return Next::Continue;
}

Next XBoardMode::opponentTime(std::string_view line) {
    if (const std::optional<int> n = number(line, "otim %d"))
        log_.write("otim " + std::to_string(*n));
    return Next::Continue;
}

Next XBoardMode::go(std::string_view) {
    computerSide_ = board().sideToMove;
    forceMode_ = false;
    log_.write("go");
    return Next::Continue;
}

// A suggestion only: the game state stays what the game's own thinks made it.
Next XBoardMode::hint(std::string_view) {
    const GameState state = engine().gameState;
    const Move move = thinkLegalMove(engine(), limits_);
    engine().gameState = state;
    if (!move.isEmpty()) {
        out_ << "Hint: " << moveToText(move) << '\n';
        log_.write("Hint " + moveToText(move));
    }
    return Next::Continue;
}

Next XBoardMode::undo(std::string_view) {
    if (board().undoCount >= 1) {
        takeBackMove(engine());
        log_.write("undo");
    }
    return Next::Continue;
}

Next XBoardMode::remove(std::string_view) {
    if (board().undoCount >= 2) {
        takeBackMove(engine());
        takeBackMove(engine());
        log_.write("remove");
    }
    return Next::Continue;
}

Next XBoardMode::post(std::string_view) {
    engine().post = true;
    return Next::Continue;
}

Next XBoardMode::noPost(std::string_view) {
    engine().post = false;
    return Next::Continue;
}

// The side to move stays as it is; the GUI gives it with the moves before.
Next XBoardMode::edit(std::string_view) {
    edit_.emplace(board());
    return Next::Continue;
}

Next XBoardMode::editCommand(std::string_view line) {
    if (firstWord(line) == ".") {
        finishEdit();
    } else if (!edit_->apply(line)) {
        unknownCommand(firstWord(line));
    }
    return Next::Continue;
}

// The set-up position replaces the game; one the rules forbid (a king
// missing, the side not to move in check) leaves the board as it was.
void XBoardMode::finishEdit() {
    const std::string fen = edit_->fen(board().sideToMove);
    edit_.reset();
    if (const auto refusal = setFromFen(board(), fen)) {
        out_ << "tellusererror Illegal position\n";
        log_.write("tellusererror Illegal position");
        return;
    }
    engine().gameState = GAME_GOES_ON;
    log_.write("edit " + fen);
}

}  // namespace

void giveMoveTo(Board& board, int side) {
    if (board.sideToMove == side) return;
    board.sideToMove = static_cast<std::int8_t>(side);
    board.key = board.computeKey();
}

void runXBoard(std::istream& in, std::ostream& out, const std::string& logPath) {
    XBoardMode mode(in, out, logPath);
    mode.run();
}

}  // namespace tarn
