// search and bench: the engine's search on a FEN, and the fixed benchmark
// whose node total is the search's signature.
#include <chrono>
#include <climits>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "board/fen.h"
#include "board/notation.h"
#include "commands.h"
#include "engine/engine.h"
#include "engine/player.h"
#include "engine/think.h"

namespace tarn::tool {

namespace {

// Runs the engine's search from the command line, either on one FEN or over a fixed list of
// positions whose nodes are summed. Both commands settle the search kind and network after reading
// their arguments, build an engine from weights and a seed, and set up a fresh game before
// searching. The single search has two ways on: the classic one calls think directly, the modern
// one goes through chooseMove with a printer for its iterations. The benchmark uses chooseMove for
// both kinds and prints a total at the end.
constexpr int DEFAULT_SEARCH_DEPTH = 8;
constexpr int DEFAULT_BENCH_DEPTH = 5;
constexpr int DEFAULT_MODERN_BENCH_DEPTH = 11;
constexpr std::uint32_t DEFAULT_SEED = 1;

// Openings, middlegames, endgames and a few tactics.
constexpr std::string_view BENCH_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/8/4k3/8/2R5/4K3/4P3/r7 w - - 0 1",
    "8/8/8/4k3/8/8/3PK3/8 w - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
};

// `time` at INT_MAX stands for no time limit given. The two Given flags record what the values
// cannot show: a depth of 8 may be the default or the user's own, and the modern search treats
// these differently.
struct SearchOptions {
    std::string fen;
    int depth = DEFAULT_SEARCH_DEPTH;
    bool depthGiven = false;
    int time = INT_MAX;
    std::uint32_t seed = DEFAULT_SEED;
    EvaluationParameters weights;
    SearchKind kind = SearchKind::CLASSIC;
    std::shared_ptr<const nnue::Network> network;
    bool networkGiven = false;
};

// Reads "--search classic|modern" at args[i].
std::optional<std::string> readSearchKind(const Arguments& args, std::size_t& i, SearchKind& kind) {
    if (i + 1 >= args.size()) return "missing value after " + args[i];
    // Moves the caller's index onto the value, so the caller's loop goes on behind it and the
    // message below quotes the value, not the option.
    const auto named = searchKindNamed(args[++i]);
    if (!named) return "bad value '" + args[i] + "' for --search (classic or modern)";
    kind = *named;
    return std::nullopt;
}

// The first argument that is no known option is taken as the FEN, and a second one is an error. A
// FEN contains spaces, so it has to arrive as a single quoted argument.
std::optional<std::string> readSearchOptions(const Arguments& args, SearchOptions& options) {
    bool haveFen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (args[i] == "--depth") {
            error = readOption(args, i, options.depth, 0, MAX_TOOL_DEPTH);
            options.depthGiven = true;
        } else if (args[i] == "--time") {
            // Negative times are accepted here. The modern search raises them to 0 in
            // modernLimits, while the classic search gets the number as given.
            error = readOption(args, i, options.time, INT_MIN, INT_MAX);
        } else if (args[i] == "--seed") {
            error = readOption(args, i, options.seed, 0u, UINT32_MAX);
        } else if (args[i] == "--weights") {
            error = readWeightsOption(args, i, options.weights);
        } else if (args[i] == "--search") {
            error = readSearchKind(args, i, options.kind);
        } else if (args[i] == "--net") {
            error = readNetworkOption(args, i, options.network);
            options.networkGiven = true;
        } else if (!haveFen) {
            options.fen = args[i];
            haveFen = true;
        } else {
            error = "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (!haveFen) return "expected FEN";
    // A network plays in the modern search only, which plays the UCI mode's by default.
    if (options.networkGiven) options.kind = SearchKind::MODERN;
    // This must follow the loop and the line above, since --search and --net may come in either
    // order. With the classic search the pointer stays null.
    if (!options.networkGiven && options.kind == SearchKind::MODERN)
        options.network = defaultNetwork();
    return std::nullopt;
}

// A fresh game on the FEN with an empty hash table and zero history; the new game
// reseeds with the engine's seed.
std::optional<std::string> prepare(Engine& engine, std::string_view fen) {
    // The game is reset before the position is set up, and the history is cleared last. Searches
    // that follow one another on the same engine, as in the benchmark, thus do not inherit from
    // the previous position.
    newGame(engine, true);
    if (const auto error = setFromFen(*engine.board, fen)) return "bad FEN: " + *error;
    engine.clearHistory();
    return std::nullopt;
}

// One line per iteration: depth, score, milliseconds, nodes and the line.
class IterationPrinter : public SearchObserver {
  public:
    void iterationDone(const IterationReport& report) override {
        // A score that is only a bound carries a sign behind it: 35+ means at least 35, 35- at
        // most 35, and a plain 35 is exact.
        std::cout << report.depth << ' ' << report.score
                  << (report.lowerBound   ? "+"
                      : report.upperBound ? "-"
                                          : "")
                  << ' ' << report.milliseconds << ' ' << report.nodes;
        for (const Move& move : report.line) std::cout << ' ' << moveToText(move);
        std::cout << '\n';
    }
};

// Without options the depth is 11. With --time 500 alone the depth rises to MAX_DEPTH and both
// time limits are 500 ms, so the clock decides. With --depth 6 alone the depth is 6 and the time
// limits keep their defaults; with both options, both apply.
ThinkLimits modernLimits(const SearchOptions& options) {
    ThinkLimits limits;
    limits.depth = options.depthGiven ? options.depth : MAX_DEPTH;
    if (options.time != INT_MAX) limits.hardMs = limits.softMs = std::max(options.time, 0);
    if (!options.depthGiven && options.time == INT_MAX) limits.depth = DEFAULT_MODERN_BENCH_DEPTH;
    return limits;
}

// The printer lives on this stack frame and is lent to the engine for the one call; the final line
// is printed from the result after the search has ended.
int modernSearchCommand(Engine& engine, const SearchOptions& options) {
    IterationPrinter printer;
    const ChosenMove result =
        engine.chooseMove(SearchKind::MODERN, modernLimits(options), &printer);
    std::cout << "bestmove " << moveToText(result.move) << " score " << result.score << " nodes "
              << result.nodes << " depth " << result.depth << '\n';
    return 0;
}

}  // namespace

int searchCommand(const Arguments& args) {
    SearchOptions options;
    if (const auto error = readSearchOptions(args, options)) return fail(*error);
    const auto engine = createEngineWithParameters(options.weights, options.seed);
    // A bad FEN shows up here, when the engine already exists, because the option reader stores
    // the text without checking it.
    if (const auto error = prepare(*engine, options.fen)) return fail(*error);
    engine->setNetwork(options.network);
    if (options.kind == SearchKind::MODERN) return modernSearchCommand(*engine, options);
    engine->post = true;
    const Move best = think(*engine, options.time, options.depth);
    std::cout << "bestmove " << moveToText(best) << " score " << best.score << " nodes "
              << engine->thinkNodes() << " depth " << engine->depth << '\n';
    return 0;
}

// The seed is fixed and the game is set up afresh for each position, so that node totals can be
// compared between runs with the same depth, search, weights and network.
int benchCommand(const Arguments& args) {
    // 0 means not given; --depth accepts values from 1, so the two cannot be confused. The default
    // has to wait until the search kind is known, since it is 5 for classic and 11 for modern.
    int depth = 0;
    EvaluationParameters weights;
    SearchKind kind = SearchKind::CLASSIC;
    std::shared_ptr<const nnue::Network> network;
    bool networkGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (args[i] == "--depth") {
            error = readOption(args, i, depth, 1, MAX_TOOL_DEPTH);
        } else if (args[i] == "--search") {
            error = readSearchKind(args, i, kind);
        } else if (args[i] == "--weights") {
            error = readWeightsOption(args, i, weights);
        } else if (args[i] == "--net") {
            error = readNetworkOption(args, i, network);
            networkGiven = true;
        } else {
            error = "unexpected argument '" + args[i] + "'";
        }
        if (error) return fail(*error);
    }
    // A network decides for the modern search even if --search classic was given, whichever came
    // first.
    if (networkGiven) kind = SearchKind::MODERN;
    if (!networkGiven && kind == SearchKind::MODERN) network = defaultNetwork();
    if (depth == 0)
        depth = kind == SearchKind::CLASSIC ? DEFAULT_BENCH_DEPTH : DEFAULT_MODERN_BENCH_DEPTH;
    const auto engine = createEngineWithParameters(weights, DEFAULT_SEED);
    engine->setNetwork(network);
    std::int64_t total = 0;
    const auto benchStart = std::chrono::steady_clock::now();
    int index = 0;
    for (const std::string_view fen : BENCH_POSITIONS) {
        if (const auto error = prepare(*engine, fen)) return fail(*error);
        const auto start = std::chrono::steady_clock::now();
        ThinkLimits limits;
        limits.depth = depth;
        // The largest int, about 24 days in milliseconds, keeps the hard time limit out of play,
        // so that a slower machine does not cut the search short and change its nodes.
        limits.hardMs = INT_MAX;
        const ChosenMove chosen = engine->chooseMove(kind, limits);
        const Move& best = chosen.move;
        // Taken before the printing below, so a position's time covers its search but neither its
        // setup nor its output.
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const std::int64_t nodes = chosen.nodes;
        total += nodes;
        std::cout << "position " << ++index << ": bestmove " << moveToText(best) << " score "
                  << chosen.score << " depth " << chosen.depth << " nodes " << nodes << " time "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
                  << " ms\n";
    }
    const auto elapsed = std::chrono::steady_clock::now() - benchStart;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // Multiplying first keeps the precision: 3000000 nodes in 1500000 microseconds give 2000000
    // nodes per second. The time here runs over the whole loop, setup and printing included, and a
    // time of zero gives 0 instead of a division by zero.
    const std::int64_t nps = micros > 0 ? total * 1000000 / micros : 0;
    std::cout << "time " << micros / 1000 << " ms\n";
    std::cout << (kind == SearchKind::CLASSIC ? "bench: " : "bench modern: ") << total << " nodes "
              << nps << " nps\n";
    return 0;
}

}  // namespace tarn::tool
