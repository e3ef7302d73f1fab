/*
 * Runs the UCI mode inside the test process on string streams and picks answers out of its output.
 * uciExchange feeds a whole script, splits what was printed into lines and drops the
 * identification up to "uciok"; the other helpers work on such lines or on a single one. Failed
 * checks in here are recorded without ending the test, so the helpers still return a value.
 */
#include "uci/uci_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/engine.h"
#include "support/test_support.h"
#include "uci/uci_mode.h"
#include "uci/uci_move.h"

namespace tarn::test {

// The caller keeps the engine and can look at its board afterwards.
std::vector<std::string> uciExchange(Engine& engine, std::string_view script) {
    std::istringstream in{std::string(script)};
    std::ostringstream out;
    runUci(in, out, engine);
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return afterUciOk(lines);
}

std::vector<std::string> uciExchange(std::string_view script) {
    const auto engine = createEngine();
    return uciExchange(*engine, script);
}

std::vector<std::string> afterUciOk(const std::vector<std::string>& lines) {
    // Only the first "uciok" counts; without one the lines come back whole.
    const auto ok = std::find(lines.begin(), lines.end(), "uciok");
    EXPECT_NE(ok, lines.end());
    return ok == lines.end() ? lines : std::vector<std::string>(ok + 1, lines.end());
}

std::vector<std::string> linesStarting(const std::vector<std::string>& lines,
                                       std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

std::string bestMove(const std::vector<std::string>& lines) {
    const std::vector<std::string> answers = linesStarting(lines, "bestmove ");
    EXPECT_EQ(answers.size(), 1u);
    if (answers.empty()) return "";
    // "bestmove " has 9 characters. "bestmove e2e4 ponder e7e5" gives "e2e4", and without a
    // further space the rest is kept whole.
    const std::string move = answers.back().substr(9);
    return move.substr(0, move.find(' '));
}

bool isLegalUciMove(std::string_view fen, std::string_view text) {
    const auto board = boardFromFen(fen);
    return !parseUciMove(*board, text).isEmpty();
}

long long valueAfter(const std::string& line, std::string_view key) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        // Whole words are compared, so "depth" does not match inside "seldepth".
        if (word != key) continue;
        long long value = -1;
        words >> value;
        return value;
    }
    return -1;
}

}  // namespace tarn::test
