#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarn {
class Engine;
}

namespace tarn::test {

// The lines the UCI mode writes for a script of input lines (after its own
// answer to the "uci" that started it), on the given engine or a fresh one.
std::vector<std::string> uciExchange(Engine& engine, std::string_view script);
std::vector<std::string> uciExchange(std::string_view script);

// The lines that follow the mode's first answer, up to and including "uciok".
std::vector<std::string> afterUciOk(const std::vector<std::string>& lines);

// The lines that start with `prefix`.
std::vector<std::string> linesStarting(const std::vector<std::string>& lines,
                                       std::string_view prefix);

// The move of the one "bestmove" line (its ponder move left out); fails the test when
// there is not exactly one.
std::string bestMove(const std::vector<std::string>& lines);

// Is the text (UCI notation) a legal move of the FEN's position?
bool isLegalUciMove(std::string_view fen, std::string_view text);

// The number after `key` in a line of words, or -1.
long long valueAfter(const std::string& line, std::string_view key);

}  // namespace tarn::test
