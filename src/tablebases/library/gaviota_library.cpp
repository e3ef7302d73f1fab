// The tablebases through Debian's Gaviota probing library.
#include <gtb-probe.h>

#include "tablebases/library/library.h"

namespace tarn::tablebases::library {

namespace {

// The library numbers squares as the board does and pieces from 1: the translation
// into ProbePosition relies on it.
static_assert(tb_A1 == 0 && tb_H1 == 7 && tb_A8 == 56 && tb_H8 == 63);
static_assert(tb_NOSQUARE == LIBRARY_NO_SQUARE && tb_NOPIECE == LIBRARY_NO_PIECE);
static_assert(tb_PAWN == libraryPiece(PAWN) && tb_KNIGHT == libraryPiece(KNIGHT) &&
              tb_BISHOP == libraryPiece(BISHOP) && tb_ROOK == libraryPiece(ROOK) &&
              tb_QUEEN == libraryPiece(QUEEN) && tb_KING == libraryPiece(KING));
static_assert(tb_WHITE_TO_MOVE == WHITE && tb_BLACK_TO_MOVE == BLACK);
static_assert(tb_UNCOMPRESSED == static_cast<int>(Compression::UNCOMPRESSED) &&
              tb_CP1 == static_cast<int>(Compression::CP1) &&
              tb_CP4 == static_cast<int>(Compression::CP4));

// The share of the cache, in 128ths, kept for results without distance: the search
// asks for those far more often than for distances.
constexpr int WDL_SHARE = 96;

// The folder list the library was started with; the library reads it until it is done.
const char** openPaths = nullptr;

// The largest set of which the library found at least one table: bits 0, 2 and 4 of
// its availability stand for 3, 4 and 5 pieces.
int largestPiecesOf(unsigned availability) {
    int largest = 0;
    for (int pieces = 3; pieces <= 5; ++pieces) {
        if ((availability >> (2 * (pieces - 3))) & 1u) largest = pieces;
    }
    return largest;
}

// An impossible position (tb_FORBID) has no answer, as an unknown one has none.
std::optional<LibraryAnswer> answerOf(unsigned info, unsigned plies) {
    switch (info) {
        case tb_DRAW:
            return LibraryAnswer{Verdict::DRAW, 0};
        case tb_WMATE:
            return LibraryAnswer{Verdict::WHITE_MATES, plies};
        case tb_BMATE:
            return LibraryAnswer{Verdict::BLACK_MATES, plies};
        default:
            return std::nullopt;
    }
}

}  // namespace

bool present() {
    return true;
}

Started start(const TableFolder& folder, std::size_t cacheBytes) {
    stop();
    openPaths = tbpaths_add(tbpaths_init(), folder.path.c_str());
    // Verbosity 0: the library would otherwise talk on standard output, where the
    // protocols speak.
    tb_init(0, static_cast<int>(folder.compression), openPaths);
    const bool cached = tbcache_init(cacheBytes, WDL_SHARE);
    const int largest = largestPiecesOf(tb_availability());
    if (!cached || largest == 0) {
        stop();
        return {cached
                    ? "the probing library read no tables in " + folder.path
                    : "no room for a tablebase cache of " + std::to_string(cacheBytes) + " bytes",
                0};
    }
    return {"", largest};
}

void stop() {
    if (openPaths == nullptr) return;
    tbcache_done();
    tb_done();
    openPaths = tbpaths_done(openPaths);
}

std::optional<LibraryAnswer> probe(const ProbePosition& position, bool withDistance) {
    unsigned info = tb_UNKNOWN;
    unsigned plies = 0;
    const unsigned* white = position.squares[WHITE].data();
    const unsigned* black = position.squares[BLACK].data();
    const unsigned char* whitePieces = position.pieces[WHITE].data();
    const unsigned char* blackPieces = position.pieces[BLACK].data();
    const int found = withDistance
                          ? tb_probe_hard(position.sideToMove, tb_NOSQUARE, tb_NOCASTLE, white,
                                          black, whitePieces, blackPieces, &info, &plies)
                          : tb_probe_WDL_hard(position.sideToMove, tb_NOSQUARE, tb_NOCASTLE, white,
                                              black, whitePieces, blackPieces, &info);
    if (!found) return std::nullopt;
    return answerOf(info, plies);
}

}  // namespace tarn::tablebases::library
