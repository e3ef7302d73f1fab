/*
 * Plays one game through an outside engine's UCI text protocol. The constructor turns the start's
 * moves into UCI form, open() does the handshake, and each think() sends the whole game so far
 * with a "go" and reads lines until "bestmove". The move list is shared state that think() only
 * reads: the caller must report each move made, the engine's own included, through played().
 * Failures to send, closed output, timeouts and unacceptable moves come back as a UciFault.
 */
#include "games/uci_player.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "board/fen.h"
#include "board/notation.h"
#include "games/san.h"
#include "search/scores.h"
#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

// UCI writes a promotion's letter in lower case ("e7e8q").
std::string uciText(const Move& move) {
    std::string text = moveToText(move);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The score of an info line's "score cp N" or "score mate N", as the search's
// scores are: a mate in N moves is MATE_SCORE less the plies to it, and no
// centipawn score reaches the mate range.
std::optional<int> infoScore(const std::vector<std::string_view>& words, std::size_t at) {
    if (at + 1 >= words.size()) return std::nullopt;
    const auto value = readNumber<int>(words[at + 1], -100000, 100000);
    if (!value) return std::nullopt;
    // A large centipawn value stops one short of the mate range, so it is never taken for a mate.
    if (words[at] == "cp") return std::clamp(*value, -MATE_BOUND + 1, MATE_BOUND - 1);
    if (words[at] != "mate") return std::nullopt;
    // The cap on plies keeps even a very distant mate above MATE_BOUND. "mate 3" gives 6 plies and
    // MATE_SCORE - 5, as the mating side moves last; "mate -2" gives -(MATE_SCORE - 4), and "mate
    // 0" gives -MATE_SCORE, the side to move being mated already.
    const int plies = std::min(std::abs(*value) * 2, MATE_SCORE - MATE_BOUND - 1);
    return *value > 0 ? MATE_SCORE - plies + 1 : -(MATE_SCORE - plies);
}

// What an info line tells of the think: its depth and score, unless it is
// another line than the first of a MultiPV think.
void readInfo(std::string_view line, UciAnswer& answer, int& score) {
    const std::vector<std::string_view> words = splitWords(line);
    // A pass of its own, since "depth" usually comes before "multipv": "info depth 20 multipv 2
    // score cp 15" must change neither depth nor score.
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "multipv" && words[i + 1] != "1") return;
    }
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "depth") {
            if (const auto depth = readNumber<int>(words[i + 1], 0, 10000)) answer.depth = *depth;
        } else if (words[i] == "score") {
            if (const auto read = infoScore(words, i + 1)) score = *read;
        } else if (words[i] == "pv" || words[i] == "string") {
            // What follows is moves or free text, where a word such as "depth" would be no key.
            return;
        }
    }
}

std::string goCommand(const UciGo& go) {
    std::string command = "go";
    // Clocks are sent only when both are known, and win over a fixed move time. A clock below zero
    // goes out as 0. Nodes and depth are added in either case, as in "go wtime 10000 btime 9500
    // winc 100 binc 100 depth 12".
    if (go.whiteMs && go.blackMs) {
        command += " wtime " + std::to_string(std::max<std::int64_t>(*go.whiteMs, 0)) + " btime " +
                   std::to_string(std::max<std::int64_t>(*go.blackMs, 0)) + " winc " +
                   std::to_string(go.incrementMs) + " binc " + std::to_string(go.incrementMs);
    } else if (go.moveTimeMs) {
        command += " movetime " + std::to_string(*go.moveTimeMs);
    }
    if (go.nodes) command += " nodes " + std::to_string(*go.nodes);
    if (go.depth) command += " depth " + std::to_string(*go.depth);
    return command;
}

}  // namespace

UciPlayer::UciPlayer(const UciEngineCommand& engine, const std::string& startFen,
                     const std::vector<std::string>& startMoves)
    : engine_(engine), process_(engine.path), startFen_(startFen) {
    // The start's moves in UCI's form, read on a board of the start.
    auto board = std::make_unique<Board>();
    if (!startFen.empty()) setFromFen(*board, startFen);
    for (const std::string& text : startMoves) {
        const auto move = parseGameMove(*board, text);
        if (!move) break;
        moves_.push_back(uciText(*move));
        board->makeMove(*move);
    }
}

// Drops every line whose first word is another, such as the "id" and "option" lines before
// "uciok". The deadline is one point in time for all the lines, so an engine that keeps talking
// gains no extra time.
EngineProcess::Read UciPlayer::waitFor(std::string_view word, EngineProcess::Deadline deadline,
                                       std::string* line) {
    std::string read;
    for (;;) {
        const EngineProcess::Read got = process_.readLine(read, deadline);
        if (got != EngineProcess::Read::LINE) return got;
        std::size_t position = 0;
        if (scanWord(read, position) == word) {
            if (line) *line = std::move(read);
            return got;
        }
    }
}

UciFault UciPlayer::open(std::chrono::milliseconds within) {
    const auto faultOf = [](EngineProcess::Read read) {
        return read == EngineProcess::Read::TIMED_OUT ? UciFault::STALLED : UciFault::CRASHED;
    };
    if (!process_.running() || !process_.send("uci")) return UciFault::CRASHED;
    // Each of the two waits gets the full time, so opening may take up to twice `within`.
    auto read = waitFor("uciok", std::chrono::steady_clock::now() + within);
    if (read != EngineProcess::Read::LINE) return faultOf(read);
    for (const auto& [name, value] : engine_.options) {
        if (!process_.send("setoption name " + name + " value " + value)) return UciFault::CRASHED;
    }
    // Options get no reply of their own in UCI; "readyok" is what shows that the engine has worked
    // through them.
    if (!process_.send("ucinewgame") || !process_.send("isready")) return UciFault::CRASHED;
    read = waitFor("readyok", std::chrono::steady_clock::now() + within);
    return read == EngineProcess::Read::LINE ? UciFault::NONE : faultOf(read);
}

// Repeats the game from its start each time, as in "position startpos moves e2e4 e7e5", which also
// lets the engine see repetitions.
std::string UciPlayer::positionCommand() const {
    std::string command = startFen_.empty() ? "position startpos" : "position fen " + startFen_;
    if (!moves_.empty()) command += " moves";
    for (const std::string& move : moves_) command += ' ' + move;
    return command;
}

UciAnswer UciPlayer::think(Board& board, const UciGo& go) {
    UciAnswer answer;
    // Set before sending and never renewed, so info lines do not put off the timeout.
    const auto deadline = std::chrono::steady_clock::now() + go.answerWithin;
    if (!process_.send(positionCommand()) || !process_.send(goCommand(go))) {
        answer.fault = UciFault::CRASHED;
        return answer;
    }
    // Stays 0 when the engine tells no score, and reaches the answer only with an accepted move;
    // depth is written to the answer as it is read.
    int score = 0;
    std::string line;
    for (;;) {
        const EngineProcess::Read read = process_.readLine(line, deadline);
        if (read != EngineProcess::Read::LINE) {
            answer.fault =
                read == EngineProcess::Read::TIMED_OUT ? UciFault::STALLED : UciFault::CRASHED;
            return answer;
        }
        const std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;
        if (words[0] == "info") readInfo(line, answer, score);
        if (words[0] != "bestmove") continue;
        answer.sent = words.size() > 1 ? std::string(words[1]) : std::string();
        // The parser also reads "Nf3" and "e7e8Q", so the move is written back in UCI form and
        // compared: those give "g1f3" and "e7e8q", which differ from what was sent, and count as
        // illegal.
        const auto move = parseGameMove(board, answer.sent);
        // Only coordinates count, in the engine's own form: no SAN, no case games.
        if (!move || uciText(*move) != answer.sent) {
            answer.fault = UciFault::ILLEGAL_MOVE;
            return answer;
        }
        answer.move = *move;
        answer.score = score;
        return answer;
    }
}

void UciPlayer::played(const Move& move) {
    moves_.push_back(uciText(move));
}

}  // namespace tarn
