/*
 * Makes random openings for games and writes played games as PGN text. An opening leaves here as
 * move texts, and the record replays them on a board of its own to put them into SAN; the game's
 * moves come in SAN already. Tags, moves, clocks and the ending are then handed to the PGN
 * writers.
 */
#include "tuning/game_record.h"

#include <memory>
#include <random>

#include "board/notation.h"
#include "tuning/pgn.h"
#include "tuning/san.h"
#include "tuning/time_control.h"

namespace tarn {

namespace {

// Does the move leave the other side without a legal move?
bool endsTheGame(Board& board, const Move& move) {
    board.makeMove(move);
    const bool ends = board.generateMoves().empty();
    board.unmakeMove();
    return ends;
}

}  // namespace

GameStart randomStart(std::uint32_t seed, int plies) {
    std::mt19937 random(seed);
    auto board = std::make_unique<Board>();
    GameStart start;
    for (int ply = 0; ply < plies; ++ply) {
        MoveList moves = board->generateMoves();
        std::vector<Move> playable;
        for (const Move& move : moves) {
            if (!endsTheGame(*board, move)) playable.push_back(move);
        }
        // Stops short when every legal move would end the game, so the start can hold fewer moves
        // than asked for.
        if (playable.empty()) break;
        std::uniform_int_distribution<std::size_t> pick(0, playable.size() - 1);
        const Move move = playable[pick(random)];
        start.moves.push_back(moveToText(move));
        board->makeMove(move);
    }
    return start;
}

std::vector<std::pair<std::string, std::string>> matchGameTags(const std::string& event,
                                                               const std::tm& started, int round,
                                                               const std::string& white,
                                                               const std::string& black) {
    char date[16];
    std::strftime(date, sizeof date, "%Y.%m.%d", &started);
    return {{"Event", event}, {"Site", "Home"}, {"Date", date}, {"Round", std::to_string(round)},
            {"White", white}, {"Black", black}};
}

std::string gameRecordText(std::vector<std::pair<std::string, std::string>> tags,
                           const GameStart& start, const PlayedGame& game) {
    tags.emplace_back("Result", game.result);
    if (!start.fen.empty()) {
        tags.emplace_back("SetUp", "1");
        tags.emplace_back("FEN", start.fen);
    }
    auto board = std::make_unique<Board>();
    std::vector<std::string> moves;
    // The FEN goes in without the start moves: they are played one by one below, since SAN needs
    // the board as it stands before the move.
    if (!start.fen.empty()) setUpStart(*board, {start.fen, {}});
    const bool blackFirst = board->sideToMove == BLACK;
    // The plies count from move 1 with White to move: Black to play at move 12 gives 23, and 23 /
    // 2 + 1 is 12 again.
    const int firstNumber = start.fen.empty() ? 1 : pliesOfFen(start.fen) / 2 + 1;
    for (const std::string& text : start.moves) {
        const auto move = parseGameMove(*board, text);
        if (!move) break;
        moves.push_back(moveToSan(*board, *move));
        board->makeMove(*move);
    }
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        moves.push_back(game.moves[i]);
        // The list of clocks may be empty, or one longer than the moves when the last mover
        // resigned; the surplus is left out.
        if (i < game.clocksMs.size())
            moves.back() += " {[%clk " + clockText(game.clocksMs[i]) + "]}";
    }
    const std::string ending = game.termination.empty() ? "" : "{" + game.termination + "} ";
    return pgnGameText(tags, pgnMoveText(moves, firstNumber, blackFirst, ending + game.result));
}

}  // namespace tarn
