// suite: the positions of an EPD test suite searched one by one, each judged
// by its best moves (bm) or the moves to avoid (am).
#include <climits>
#include <fstream>
#include <iostream>
#include <memory>

#include "board/fen.h"
#include "commands.h"
#include "engine/engine.h"
#include "engine/player.h"
#include "games/san.h"
#include "search/limits.h"
#include "search/observer.h"
#include "text/words.h"

namespace tarn::tool {

namespace {

constexpr int DEFAULT_SUITE_TIME = 1000;
constexpr std::uint32_t SUITE_SEED = 1;

// Two values stand for no limit: INT_MAX in time and NO_NODE_LIMIT in nodes. Code that prints or
// applies the limits has to test for them first.
struct SuiteOptions {
    std::string file;
    int time = DEFAULT_SUITE_TIME;
    // Tells an explicit --time 1000 from the default of the same value, which matters once --nodes
    // is given.
    bool timeGiven = false;
    std::int64_t nodes = NO_NODE_LIMIT;
    int depth = MAX_TOOL_DEPTH;
    SearchKind kind = SearchKind::MODERN;
    EvaluationParameters weights;
    std::string weightsName = "built-in weights";
};

// One position of the suite: its FEN, its id and the moves that judge it, as written.
struct SuitePosition {
    std::string fen;
    std::string id;
    std::vector<std::string> best;
    std::vector<std::string> avoid;
};

// "FIELDS bm Qg6 Rf7; am Kh1; id \"WAC.003\";" read; false when it has no four fields.
bool readEpdLine(const std::string& line, SuitePosition& position) {
    std::size_t at = 0;
    std::string fen;
    for (int field = 0; field < 4; ++field) {
        const std::string_view word = scanWord(line, at);
        if (word.empty()) return false;
        fen += std::string(word) + ' ';
    }
    // An EPD line lacks the two move counters of a FEN, so fixed ones are added: "w - - " becomes
    // "w - - 0 1". The loop has already left the space before them.
    position.fen = fen + "0 1";
    std::string_view rest = std::string_view(line).substr(at);
    // Each pass handles the text up to the next semicolon. Operations other than bm, am and id are
    // skipped, and a repeated one replaces the operands read before.
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::vector<std::string_view> words = splitWords(rest.substr(0, end));
        // An empty operation, as between two semicolons, has no words; words[0] and begin() + 1
        // need at least one.
        if (!words.empty()) {
            std::vector<std::string> operands(words.begin() + 1, words.end());
            if (words[0] == "bm") position.best = operands;
            if (words[0] == "am") position.avoid = operands;
            if (words[0] == "id" && !operands.empty()) {
                // An id with spaces in it arrives as several words and is joined again with single
                // spaces.
                position.id = operands[0];
                for (std::size_t i = 1; i < operands.size(); ++i) position.id += ' ' + operands[i];
            }
        }
        // The last operation may lack its semicolon. Without this break, end + 1 would wrap from
        // npos to 0, remove nothing and loop forever.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return true;
}

std::optional<std::string> readSuiteOptions(const Arguments& args, SuiteOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (args[i] == "--time") {
            error = readOption(args, i, options.time, 1, INT_MAX);
            options.timeGiven = true;
        } else if (args[i] == "--nodes") {
            // The upper bound stays one below NO_NODE_LIMIT, so that a given budget cannot be
            // taken for no limit.
            error = readOption(args, i, options.nodes, std::int64_t{1}, NO_NODE_LIMIT - 1);
        } else if (args[i] == "--depth") {
            error = readOption(args, i, options.depth, 1, MAX_TOOL_DEPTH);
        } else if (args[i] == "--search" && i + 1 < args.size()) {
            const auto kind = searchKindNamed(args[++i]);
            if (!kind) return "bad value '" + args[i] + "' for --search (classic or modern)";
            options.kind = *kind;
        } else if (args[i] == "--weights") {
            // Taken while i still stands on --weights, so args[i + 1] is the value. If it is
            // missing, the name stays as it was.
            if (i + 1 < args.size()) options.weightsName = "weights " + args[i + 1];
            error = readWeightsOption(args, i, options.weights);
        } else if (options.file.empty() && !args[i].starts_with("--")) {
            options.file = args[i];
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (options.file.empty()) return "expected FILE.epd";
    // A node budget alone ends every search, unless a time is given too.
    if (options.nodes != NO_NODE_LIMIT && !options.timeGiven) options.time = INT_MAX;
    return std::nullopt;
}

// Each iteration's best move and when it ended.
class IterationLog : public SearchObserver {
  public:
    struct Entry {
        Move move;
        int depth = 0;
        std::int64_t milliseconds = 0;
    };

    void iterationDone(const IterationReport& report) override {
        // Reports on further lines are dropped, as the log follows the best move alone. The empty
        // test must come before front(), which needs an element.
        if (report.lineNumber != 1 || report.line.empty()) return;
        entries.push_back({report.line.front(), report.depth, report.milliseconds});
    }

    std::vector<Entry> entries;
};

// Does the move meet the position's bm and am?
bool solves(Board& board, const Move& move, const SuitePosition& position) {
    // The texts are read against the board, which therefore has to hold the position before the
    // move. A text that does not parse matches nothing: it neither fulfils bm nor breaks am.
    const auto names = [&](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            const auto named = parseGameMove(board, text);
            if (named && namesSameMove(*named, move)) return true;
        }
        return false;
    };
    // An empty bm sets no condition, and neither does an empty am, so a position with both demands
    // both. With neither, any move would pass; suiteCommand leaves such positions out.
    if (!position.best.empty() && !names(position.best)) return false;
    return !names(position.avoid);
}

std::string movesText(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& move : moves) text += (text.empty() ? "" : " ") + move;
    return text;
}

// The line of one position; whether it was solved.
bool searchPosition(const SuiteOptions& options, const SuitePosition& position, int number) {
    // A new engine with the same seed for each position, so that no engine object is carried over
    // from one search to the next.
    Engine engine(options.weights, SUITE_SEED);
    engine.output = nullptr;
    // The result needs no check: suiteCommand has already set up the same FEN without an error.
    setFromFen(*engine.board, position.fen);
    ThinkLimits limits;
    limits.depth = options.depth;
    limits.nodes = options.nodes;
    // INT_MAX is not passed on as a time; the limits then keep the values ThinkLimits starts with.
    if (options.time != INT_MAX) limits.hardMs = limits.softMs = options.time;
    IterationLog log;
    const Move played = engine.chooseMove(options.kind, limits, &log).move;
    // Taken after the search, and still expected to hold the suite's position: the solving moves
    // and the SAN below are read on it.
    Board& board = *engine.board;
    const bool solved = solves(board, played, position);
    std::cout << number << (position.id.empty() ? "" : " " + position.id) << ": "
              << (solved ? "solved, " : "not solved, ") << moveToSan(board, played) << " ("
              << (position.best.empty() ? "am " + movesText(position.avoid)
                                        : "bm " + movesText(position.best))
              << ")";
    // Found when the last run of iterations that kept a solving move began.
    std::size_t first = log.entries.size();
    while (solved && first > 0 && solves(board, log.entries[first - 1].move, position)) --first;
    // If bm is Qg6 and five iterations chose Qg6, Kh1, Qg6, Qg6, Qg6, first steps back from 5 to 2
    // and the third entry is reported; the early Qg6 does not count, since the search left it
    // again. When the log is empty or its last move does not solve, first stays at the end and
    // there is no entry to print.
    if (solved && first < log.entries.size()) {
        const IterationLog::Entry& found = log.entries[first];
        std::cout << " found at depth " << found.depth << " in " << found.milliseconds << " ms";
    }
    std::cout << '\n';
    return solved;
}

}  // namespace

// Reads and checks the whole suite before the first search, so that a bad line near the end is
// reported at once and not after minutes of searching.
int suiteCommand(const Arguments& args) {
    SuiteOptions options;
    if (const auto error = readSuiteOptions(args, options)) return fail(*error);
    std::ifstream in(options.file);
    if (!in) return fail("cannot read " + options.file);
    std::vector<SuitePosition> positions;
    auto board = std::make_unique<Board>();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the carriage return of a file with Windows line ends, which would
        // otherwise stick to the last word or make a blank line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        SuitePosition position;
        // number counts blank lines and comments too, so it matches the line shown by an editor.
        // The numbers printed with the results count kept positions instead.
        const std::string where = options.file + ":" + std::to_string(number) + ": ";
        if (!readEpdLine(line, position)) return fail(where + "not an EPD line");
        if (auto error = setFromFen(*board, position.fen)) return fail(where + *error);
        if (board->generateMoves().empty()) return fail(where + "no legal move");
        // Comes after the checks, so even a line without bm or am has to be a valid position.
        if (position.best.empty() && position.avoid.empty()) continue;
        positions.push_back(std::move(position));
    }
    if (positions.empty()) return fail(options.file + ": no position with bm or am");
    std::cout << "suite: " << options.file << ", " << positions.size() << " positions; "
              << nameOf(options.kind) << " search, " << options.weightsName << "; "
              << (options.time == INT_MAX ? std::string("no time limit")
                                          : std::to_string(options.time) + " ms")
              << ", depth " << options.depth << ", nodes "
              << (options.nodes == NO_NODE_LIMIT ? std::string("no limit")
                                                 : std::to_string(options.nodes))
              << std::endl;
    int solved = 0;
    for (std::size_t i = 0; i < positions.size(); ++i)
        solved += searchPosition(options, positions[i], static_cast<int>(i) + 1);
    std::cout << "solved " << solved << " of " << positions.size() << '\n';
    // Unsolved positions do not make the command fail; the score is in the text alone.
    return 0;
}

}  // namespace tarn::tool
