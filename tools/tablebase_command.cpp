// tb: what the endgame tablebases of a folder say of a FEN, to check a position by hand.
#include <bit>
#include <iostream>
#include <memory>

#include "board/board.h"
#include "board/fen.h"
#include "board/notation.h"
#include "commands.h"
#include "tablebases/tablebases.h"

namespace tarn::tool {

namespace {

constexpr int DEFAULT_CACHE_MEGABYTES = 32;

struct TablebaseOptions {
    std::string fen;
    std::string folder;
    int cacheMegabytes = DEFAULT_CACHE_MEGABYTES;
    bool listMoves = false;
};

std::optional<std::string> readOptions(const Arguments& args, TablebaseOptions& options) {
    // Flags rather than tests for empty strings, so an argument that is given but empty counts as
    // given.
    bool haveFen = false;
    bool haveFolder = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (args[i] == "--path") {
            if (i + 1 == args.size()) return "missing value after --path";
            options.folder = args[++i];
            haveFolder = true;
        } else if (args[i] == "--cache") {
            error = readOption(args, i, options.cacheMegabytes, tablebases::MIN_CACHE_MEGABYTES,
                               tablebases::MAX_CACHE_MEGABYTES);
        } else if (args[i] == "--moves") {
            options.listMoves = true;
        } else if (!haveFen && !args[i].starts_with("--")) {
            // The whole FEN must be one argument, quoted in a shell: split at its spaces, its
            // second word would be refused as unexpected.
            options.fen = args[i];
            haveFen = true;
        } else {
            error = "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (!haveFen || !haveFolder) return "expected FEN --path FOLDER";
    return std::nullopt;
}

// The ply count is put in brackets after the moves, with the singular for exactly 1. A draw has no
// distance, so its text leaves the count out.
std::string describe(tablebases::TablebaseValue value) {
    const std::string plies =
        " (" + std::to_string(value.pliesToMate) + (value.pliesToMate == 1 ? " ply)" : " plies)");
    switch (value.wdl) {
        case tablebases::Wdl::WIN:
            return "mate in " + std::to_string(value.movesToMate()) + plies;
        case tablebases::Wdl::LOSS:
            // A loss in 0 plies means that the side to move is already checkmated, so there is no
            // distance to print.
            if (value.pliesToMate == 0) return "mated";
            return "mated in " + std::to_string(value.movesToMate()) + plies;
        default:
            return "draw";
    }
}

std::string_view nameOf(tablebases::Wdl wdl) {
    switch (wdl) {
        case tablebases::Wdl::WIN:
            return "win";
        case tablebases::Wdl::LOSS:
            return "loss";
        default:
            return "draw";
    }
}

// Why the tables cannot answer, as far as the position shows it.
std::string whyUnknown(const Board& board) {
    // Counts occupied squares, kings included: king and queen against king is 3.
    const int pieces = std::popcount(board.occupied());
    if (pieces > tablebases::largestPieces())
        return std::to_string(pieces) + " pieces, the folder's sets have up to " +
               std::to_string(tablebases::largestPieces());
    // The first reason that fits is given, so a position with too many pieces and castling rights
    // is reported for its pieces.
    if (board.castlingRights[WHITE] != 0 || board.castlingRights[BLACK] != 0)
        return "castling rights";
    return "not in the folder's tables";
}

// Probes the open tables, so it has to run between tablebases::open and close.
void printAnswers(const Board& board, bool listMoves) {
    const auto wdl = tablebases::probeWdl(board);
    const auto dtm = tablebases::probeDtm(board);
    const auto best = tablebases::bestMove(board);
    // Built once for both lines below, because wdl and dtm are separate probes and either may come
    // back empty without the other.
    const std::string unknown = "unknown (" + whyUnknown(board) + ")";
    std::cout << "wdl: " << (wdl ? std::string(nameOf(*wdl)) : unknown) << '\n';
    std::cout << "dtm: " << (dtm ? describe(*dtm) : unknown) << '\n';
    std::cout << "best move: " << (best ? moveToText(*best) : "none") << '\n';
    if (!listMoves) return;
    for (const tablebases::RatedMove& rated : tablebases::rateMoves(board))
        std::cout << moveToText(rated.move) << ": " << describe(rated.value) << '\n';
}

}  // namespace

int tablebaseCommand(const Arguments& args) {
    TablebaseOptions options;
    if (const auto error = readOptions(args, options)) return fail(*error);
    auto board = std::make_unique<Board>();
    // The FEN is checked before the folder is opened, so a typing error costs no loading of
    // tables.
    if (const auto error = setFromFen(*board, options.fen)) return fail("bad FEN: " + *error);
    const tablebases::OpenResult opened = tablebases::open(options.folder, options.cacheMegabytes);
    // Damaged tables give a warning and the answers still come from the rest, as long as opened()
    // holds. The warning goes to stderr, which keeps the answers on stdout apart from it.
    if (!opened.damaged.empty()) {
        std::cerr << "warning: " << tablebases::damagedTablesText(opened.damaged) << std::endl;
    }
    if (!opened.opened()) return fail(opened.error);
    printAnswers(*board, options.listMoves);
    tablebases::close();
    return 0;
}

}  // namespace tarn::tool
