#pragma once

// Endgame tablebases: perfect play in the positions of few pieces, read from the
// Gaviota tables of one folder. The probing library keeps one set of open tables for
// the whole process, and so does this interface: open a folder once, then probe from
// any number of threads (the probes take turns inside; open and close wait for them).
// Without the library (or before a folder is opened) every probe answers "unknown"
// and nothing else changes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "tablebases/value.h"

namespace tarn::tablebases {

inline constexpr int MIN_CACHE_MEGABYTES = 1;
inline constexpr int MAX_CACHE_MEGABYTES = 4096;

struct OpenResult {
    // Why the folder was refused; empty when it opened.
    std::string error;
    // The most pieces (kings included) of any set the folder holds: 3, 4 or 5.
    int largestPieces = 0;
    // The table files that failed their check and were left out ("krk.gtb.cp4").
    std::vector<std::string> damaged;

    bool opened() const { return error.empty(); }
};

// Opens the tables of one folder (a plain path, never read by a shell) with a cache
// of the given size; the tables opened before are closed first. A folder refused by
// its name or contents leaves the tables as they were; one the library then finds
// nothing in leaves none open. Each table file is checked first (isSoundTable), and
// the library sees only the sound ones.
OpenResult open(const std::string& folder, int cacheMegabytes);
// "damaged tables left out: krk.gtb.cp4, kqk.gtb.cp4", for a warning.
std::string damagedTablesText(const std::vector<std::string>& damaged);

// Closes the tables; nothing happens when none are open.
void close();
// The most pieces a probe may see: 0 while no tables are open.
int largestPieces();
// Was this build made with the probing library?
bool hasLibrary();

// The probes answer for the side to move, and only where the tables apply: no more
// pieces than the largest set, no castling rights. En passant is weighed.
std::optional<Wdl> probeWdl(const Board& board);
std::optional<TablebaseValue> probeDtm(const Board& board);

struct RatedMove {
    Move move;
    // What the move keeps for its mover.
    TablebaseValue value;
};

// Every legal move with its value, in generation order; empty when the position is
// not in the tables (or has no legal move).
std::vector<RatedMove> rateMoves(const Board& board);
// The legal move that keeps the best result: the quickest mate when winning, the
// longest resistance when losing, the first in generation order among equals.
std::optional<Move> bestMove(const Board& board);

// Answers the library gave since the process started, for "info tbhits".
std::uint64_t probeCount();

}  // namespace tarn::tablebases
