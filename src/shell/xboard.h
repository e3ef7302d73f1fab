#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tarn {

class Board;

// The log's name, in the working directory.
inline constexpr char XBOARD_LOG[] = "xboard.txt";

// The XBoard protocol loop over the current engine, reading lines from `in`,
// answering on `out` and logging to `logPath`. Ends on "quit" or at end of
// input, destroying the current engine.
void runXBoard(std::istream& in, std::ostream& out, const std::string& logPath);

// "white" and "black": hands the move to `side` and nothing else changes,
// except the position key, which follows so that the hash table and the
// repetition count see the position as it stands.
void giveMoveTo(Board& board, int side);

}  // namespace tarn
