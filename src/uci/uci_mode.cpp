#include "uci/uci_mode.h"

#include <istream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/identity.h"
#include "text/words.h"
#include "uci/go_command.h"
#include "uci/line_writer.h"
#include "uci/options.h"
#include "uci/position_command.h"
#include "uci/searcher.h"
#include "uci/time_plan.h"
#include "uci/uci_move.h"
#include "uci/weights_option.h"

namespace tarn {

namespace {

// The seed of every new game: the same analysis on every run, and the same as
// tarn-tool's search from a fresh process.
constexpr std::uint32_t GAME_SEED = 1;

// Whether the loop goes on after a command.
enum class Next { Continue, End };

class UciMode {
  public:
    UciMode(std::istream& in, std::ostream& out, Engine& engine)
        : in_(in), out_(out), engine_(engine), searcher_(engine, out_) {
        // The options' defaults hold from the start, told to nobody; the shipped weights always
        // read.
        std::string told;
        setWeights(engine_, options_.weights, told);
        setEvalFile(engine_, options_.evalFile, told);
    }
    void run();

  private:
    // A handler gets the whole line, its own command word included, and decides whether the loop
    // goes on.
    struct Row {
        std::string_view word;
        Next (UciMode::*action)(std::string_view line);
    };
    static const Row rows[];

    void startGame();
    Next command(std::string_view line);
    void warn(const std::string& problem) { out_.send("info string " + problem); }

    Next uci(std::string_view line);
    Next isReady(std::string_view line);
    Next newGame(std::string_view line);
    Next setOption(std::string_view line);
    Next position(std::string_view line);
    Next go(std::string_view line);
    Next stop(std::string_view line);
    Next ponderHit(std::string_view line);
    Next ignore(std::string_view line);
    Next quit(std::string_view line);

    std::istream& in_;
    // Stands before searcher_ because members are built in this order and the searcher is given
    // the writer; on destruction the searcher goes first.
    LineWriter out_;
    Engine& engine_;
    Searcher searcher_;
    UciOptions options_;
    // Set by a position that took, cleared by ucinewgame. Without it a go warns but still
    // searches.
    bool havePosition_ = false;
};

// The protocol's commands.
const UciMode::Row UciMode::rows[] = {
    {"uci", &UciMode::uci},
    {"isready", &UciMode::isReady},
    {"ucinewgame", &UciMode::newGame},
    {"setoption", &UciMode::setOption},
    {"position", &UciMode::position},
    {"go", &UciMode::go},
    {"stop", &UciMode::stop},
    {"ponderhit", &UciMode::ponderHit},
    {"debug", &UciMode::ignore},
    {"register", &UciMode::ignore},
    {"quit", &UciMode::quit},
};

// The console's prompt stands before the first answer without a line end.
void UciMode::run() {
    out_.send("");
    engine_.post = false;
    startGame();
    uci("uci");
    for (std::string line; std::getline(in_, line);)
        if (command(line) == Next::End) return;
    // Only the end of input leads here; quit has stopped the search itself and returned from the
    // loop.
    searcher_.finish();
}

// A new game forgets all that earlier searches learnt: the table and what the
// modern search's threads keep (histories, counter-moves).
// A new game forgets all that earlier searches learnt: the tables and what the
// modern search's threads keep (histories, counter-moves).
void UciMode::startGame() {
    tarn::newGame(engine_, true, GAME_SEED);
    engine_.clearModernHistory();
}

// The first word names the command; blank lines are passed over.
Next UciMode::command(std::string_view line) {
    const std::vector<std::string> words = ownedWords(line);
    if (words.empty()) return Next::Continue;
    // The comparison is exact, so "Go" counts as unknown.
    for (const Row& row : rows)
        if (words[0] == row.word) return (this->*row.action)(line);
    warn("unknown command " + words[0]);
    return Next::Continue;
}

Next UciMode::uci(std::string_view) {
    out_.send("id name " + std::string(ENGINE_NAME));
    out_.send("id author " + std::string(ENGINE_AUTHOR));
    for (const std::string& option : optionLines()) out_.send(option);
    out_.send("uciok");
    return Next::Continue;
}

// Leaves the searcher alone, so the answer can come in the middle of a search.
Next UciMode::isReady(std::string_view) {
    out_.send("readyok");
    return Next::Continue;
}

// Commands that change the engine wait for no search: a running one is stopped first.
Next UciMode::newGame(std::string_view) {
    searcher_.stop();
    startGame();
    havePosition_ = false;
    return Next::Continue;
}

Next UciMode::setOption(std::string_view line) {
    searcher_.stop();
    std::string told;
    if (const auto problem = tarn::setOption(options_, engine_, line, &told)) warn(*problem);
    if (!told.empty()) warn(told);
    return Next::Continue;
}

Next UciMode::position(std::string_view line) {
    searcher_.stop();
    const PositionOutcome outcome = setPosition(*engine_.board, line);
    // Problem and success are read apart: a rejected position keeps the flag an earlier one set.
    if (outcome.problem) warn(*outcome.problem);
    if (outcome.set) havePosition_ = true;
    return Next::Continue;
}

Next UciMode::go(std::string_view line) {
    searcher_.stop();
    SearchRequest request;
    request.start = engine_.now();
    const GoCommand command = parseGo(line);
    for (const std::string& problem : command.problems) warn(problem);
    if (!havePosition_) warn("go before position: searching the initial position");
    const int side = engine_.board->sideToMove;
    request.plan = planSearch(command, side, options_.moveOverhead);
    if (request.plan.ownClockMissing)
        warn(std::string("go: no ") + (side == WHITE ? "wtime" : "btime") +
             " for the side to move: answering at once");
    request.classic = options_.classicSearch;
    request.threads = static_cast<int>(options_.threads);
    request.lines = static_cast<int>(options_.lines);
    request.ponder = command.ponder;
    request.elo = options_.playingElo();
    for (const std::string& text : command.searchMoves) {
        const Move move = parseUciMove(*engine_.board, text);
        if (move.isEmpty()) {
            warn("go: searchmoves " + text + " is not a legal move here");
        } else {
            request.searchMoves.push_back(move);
        }
    }
    searcher_.start(request);
    return Next::Continue;
}

Next UciMode::stop(std::string_view) {
    searcher_.stop();
    return Next::Continue;
}

// No stop comes first, since the hit concerns the very search that "go ponder" began.
Next UciMode::ponderHit(std::string_view) {
    searcher_.ponderHit();
    return Next::Continue;
}

// Having these words in the table keeps them from being reported as unknown.
Next UciMode::ignore(std::string_view) {
    return Next::Continue;
}

Next UciMode::quit(std::string_view) {
    searcher_.stop();
    return Next::End;
}

}  // namespace

void runUci(std::istream& in, std::ostream& out, Engine& engine) {
    UciMode mode(in, out, engine);
    mode.run();
}

}  // namespace tarn
