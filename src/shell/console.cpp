#include "shell/console.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "evolution/tools.h"
#include "shell/computer_move.h"
#include "shell/current_engine.h"
#include "shell/input.h"
#include "shell/limits.h"
#include "shell/notation.h"
#include "shell/xboard.h"
#include "text/numbers.h"
#include "uci/uci_mode.h"

namespace tarn {

namespace {

constexpr std::string_view BANNER =
    "\n"
    "Tarn Chess engine, \"The Anvil\"\n"
    "version 0.8 rev 5 QX, 21/5/07\n"
    "\n"
    "\"help\" displays a list of commands.\n"
    "\n";

constexpr std::string_view HELP =
    "go - computer plays for the side to move\n"
    "off - computer stops playing\n"
    "st n - search for n seconds per move\n"
    "sd n - search whit n depth per move\n"
    "undo - takes back a move\n"
    "new - starts a new game\n"
    "test n - test n games with the testAndTune tool\n"
    "quit - quit the program\n"
    "evolution n - learn from sefl-play during n generations of a 50 members population\n"
    "xboard - switch to XBoard mode\n"
    "Enter moves in coordinate notation, e.g., e2e4, e7e8Q\n";

// End once the run is over: "quit", end of input, or a tool or another mode ran.
enum class Next { Continue, End };

class Console {
  public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
    void run();

  private:
    struct Row {
        std::string_view word;
        Next (Console::*action)();
    };
    static const Row rows[];

    Board& board() { return *currentEngine().board; }
    void start();
    void computerTurn();
    Next command(const std::string& word);
    Next withNumber(Next (Console::*apply)(int));
    Next move(const std::string& word);

    Next go();
    Next off();
    Next searchTime() { return withNumber(&Console::setSearchTime); }
    Next searchDepth() { return withNumber(&Console::setSearchDepth); }
    Next evolution() { return withNumber(&Console::runEvolution); }
    Next undo();
    Next newGame();
    Next test() { return withNumber(&Console::runTest); }
    Next quit();
    Next xboard();
    Next uci();
    Next help();

    Next setSearchTime(int seconds);
    Next setSearchDepth(int depth);
    Next runEvolution(int generations);
    Next runTest(int games);

    std::istream& in_;
    std::ostream& out_;
    int computerSide_ = NO_SIDE;
    SearchLimits limits_ = CONSOLE_LIMITS;
};

// The console's words, in the order they are tried.
const Console::Row Console::rows[] = {
    {"go", &Console::go},
    {"off", &Console::off},
    {"st", &Console::searchTime},
    {"sd", &Console::searchDepth},
    {"evolution", &Console::evolution},
    {"undo", &Console::undo},
    {"new", &Console::newGame},
    {"test", &Console::test},
    {"quit", &Console::quit},
    {"xboard", &Console::xboard},
    {"uci", &Console::uci},
    {"help", &Console::help},
};

// Builds the engine of the run and sets the console's defaults.
void Console::start() {
    out_ << BANNER;
    installCurrentEngine(createEngine());
    Engine& engine = currentEngine();
    tarn::newGame(engine, true);
    engine.post = true;
    engine.output = &out_;
}

// The computer moves on its turn; otherwise one word is read and run.
void Console::run() {
    start();
    while (true) {
        if (board().sideToMove == computerSide_) {
            computerTurn();
            continue;
        }
        out_ << "tarn> " << std::flush;
        const std::optional<std::string> word = readWord(in_);
        if (!word || command(*word) == Next::End) break;
    }
    destroyCurrentEngine();
}

// The computer thinks, reports its move and plays it, or shows the game's end.
void Console::computerTurn() {
    Engine& engine = currentEngine();
    const Move move = thinkLegalMove(engine, limits_);
    out_ << "Computer's move: " << moveToText(move) << " depth: " << engine.depth << '/'
         << engine.maxPly << '\n';
    // An empty move cannot be played, so it ends the computer's play like a result.
    if (engine.gameState == GAME_GOES_ON && !move.isEmpty()) {
        board().makeMove(move);
        return;
    }
    out_ << resultText(engine.gameState) << std::flush;
    computerSide_ = NO_SIDE;
}

// The first row whose word matches runs; any other word is a move.
Next Console::command(const std::string& word) {
    for (const Row& row : rows)
        if (word == row.word) return (this->*row.action)();
    return move(word);
}

// Reads the numeric argument as the next word; a word that is no number is
// used up and changes nothing.
Next Console::withNumber(Next (Console::*apply)(int)) {
    const std::optional<std::string> word = readWord(in_);
    if (!word) return Next::End;
    const std::optional<int> number = wholeInteger(*word);
    return number ? (this->*apply)(*number) : Next::Continue;
}

// A person's move, checked against the legal moves.
Next Console::move(const std::string& word) {
    const Move move = parseMove(board(), word);
    if (move.isEmpty())
        out_ << "Illegal move.\n";
    else
        board().makeMove(move);
    return Next::Continue;
}

Next Console::go() {
    computerSide_ = board().sideToMove;
    return Next::Continue;
}

Next Console::off() {
    computerSide_ = NO_SIDE;
    return Next::Continue;
}

Next Console::setSearchTime(int seconds) {
    limits_ = limitsForSeconds(seconds);
    return Next::Continue;
}

Next Console::setSearchDepth(int depth) {
    limits_ = limitsForDepth(depth);
    return Next::Continue;
}

Next Console::runEvolution(int generations) {
    destroyCurrentEngine();
    runEvolutionTool(generations, out_);
    return Next::End;
}

// The tools build their own engines; the console's goes first.
Next Console::runTest(int games) {
    destroyCurrentEngine();
    runTestTool(games, out_);
    return Next::End;
}

// Takes back one ply and stops the computer, so it does not replay at once.
Next Console::undo() {
    if (board().undoCount != 0) {
        takeBackMove(currentEngine());
        computerSide_ = NO_SIDE;
    }
    return Next::Continue;
}

Next Console::newGame() {
    tarn::newGame(currentEngine(), true);
    computerSide_ = NO_SIDE;
    return Next::Continue;
}

Next Console::quit() {
    out_ << "Program quit\n";
    return Next::End;
}

Next Console::xboard() {
    runXBoard(in_, out_, XBOARD_LOG);
    return Next::End;
}

Next Console::uci() {
    runUci(in_, out_, currentEngine());
    return Next::End;
}

Next Console::help() {
    out_ << HELP;
    return Next::Continue;
}

}  // namespace

void runConsole(std::istream& in, std::ostream& out) {
    Console console(in, out);
    console.run();
    out.flush();
}

void runConsole() {
    runConsole(std::cin, std::cout);
}

}  // namespace tarn
