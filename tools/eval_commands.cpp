// eval: the static score of a FEN, optionally traced piece by piece.
#include <iostream>
#include <memory>
#include <string_view>

#include "board/board.h"
#include "board/fen.h"
#include "board/notation.h"
#include "commands.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"
#include "nnue/network_evaluator.h"
#include "weights/weights_file.h"

namespace tarn::tool {

namespace {

// Longer than any game; keeps the undo stack this command fills small.
constexpr int MAX_PLIES = 100000;

constexpr std::string_view PIECE_NAMES[6] = {"pawn", "knight", "bishop", "rook", "queen", "king"};
constexpr std::string_view COLOUR_NAMES[2] = {"white", "black"};

struct EvalOptions {
    std::string fen;
    int plies = 0;
    bool terms = false;
    EvaluationParameters weights;
    std::shared_ptr<const nnue::Network> network;
};

// The options of FEN [--plies N] [--terms], or the reason they are malformed.
std::optional<std::string> readOptions(const Arguments& args, EvalOptions& options) {
    bool haveFen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--terms") {
            options.terms = true;
        } else if (args[i] == "--plies") {
            if (i + 1 == args.size()) return "--plies needs a number";
            const auto plies = readNumber(args[++i], 0, MAX_PLIES);
            if (!plies) return "bad ply count '" + args[i] + "' (0 to 100000)";
            options.plies = *plies;
        } else if (args[i] == "--weights") {
            if (auto error = readWeightsOption(args, i, options.weights)) return error;
        } else if (args[i] == "--net") {
            if (auto error = readNetworkOption(args, i, options.network)) return error;
        } else if (!haveFen && !args[i].starts_with("--")) {
            options.fen = args[i];
            haveFen = true;
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
    }
    if (!haveFen) return "expected FEN [--plies N] [--terms] [--weights FILE] [--net FILE]";
    return std::nullopt;
}

// One line per piece, then the two materials, and the extra terms when they are on.
void printTrace(const EvaluationTrace& trace, const EvaluationParameters& weights) {
    for (int i = 0; i < trace.count; ++i) {
        const PieceTerm& t = trace.terms[i];
        std::cout << squareName(t.square) << ' ' << COLOUR_NAMES[t.colour] << ' '
                  << PIECE_NAMES[t.piece] << ' ' << t.term << '\n';
    }
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        std::cout << COLOUR_NAMES[colour] << " material "
                  << trace.pieceMaterial[colour] + trace.pawnMaterial[colour] << " (pieces "
                  << trace.pieceMaterial[colour] << ", pawns " << trace.pawnMaterial[colour]
                  << ")\n";
    }
    if (!weights.hasExtraTerms()) return;
    for (int colour = WHITE; colour <= BLACK; ++colour)
        std::cout << COLOUR_NAMES[colour] << " extra terms " << trace.extraTerms[colour] << '\n';
    std::cout << "tempo " << weights.tempo << '\n';
}

}  // namespace

int evalCommand(const Arguments& args) {
    EvalOptions options;
    if (const auto error = readOptions(args, options)) return fail(*error);
    auto board = std::make_unique<Board>();
    if (const auto error = setFromFen(*board, options.fen)) return fail("bad FEN: " + *error);
    // The ply count decides the opening; the stack must hold as many entries.
    if (board->undoStack.size() < static_cast<std::size_t>(options.plies))
        board->undoStack.resize(static_cast<std::size_t>(options.plies));
    board->undoCount = options.plies;
    if (options.network) {
        // The network's score for the side to move, from a full refresh.
        std::cout << nnue::NetworkEvaluator(*options.network).evaluate(*board) << '\n';
        return 0;
    }
    const Evaluation evaluation{options.weights};
    if (!options.terms) {
        std::cout << evaluation.evaluate(*board) << '\n';
        return 0;
    }
    auto trace = std::make_unique<EvaluationTrace>();
    const std::int32_t score = evaluation.evaluate(*board, *trace);
    printTrace(*trace, options.weights);
    std::cout << score << '\n';
    return 0;
}

}  // namespace tarn::tool
