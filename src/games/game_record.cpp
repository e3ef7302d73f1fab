/*
 * Draws random openings and writes played games as PGN text. For a record, the start is replayed
 * on a fresh board where the form shows it, which gives its moves in the form's notation and the
 * number to count from; the game's own moves follow with their notes and clocks, and the tags are
 * put in front. Those moves were already written as text during play, so the form has to use the
 * notation the game was played under, or the record mixes two.
 */
#include "games/game_record.h"

#include <cstdlib>
#include <memory>
#include <random>

#include "board/notation.h"
#include "games/calendar_time.h"
#include "games/pgn.h"
#include "games/san.h"
#include "games/time_control.h"
#include "search/scores.h"
#include "text/numbers.h"

namespace tarn {

namespace {

// Does the move leave the other side without a legal move?
bool endsTheGame(Board& board, const Move& move) {
    // Makes the move only to look at the replies, then takes it back, so the caller's board is
    // unchanged. Mate and stalemate both count as an end.
    board.makeMove(move);
    const bool ends = board.generateMoves().empty();
    board.unmakeMove();
    return ends;
}

// The record's view of a game's start: the number and side of its first move,
// and the start's own moves in the record's notation.
struct StartText {
    int firstNumber = 1;
    bool blackFirst = false;
    std::vector<std::string> moves;
};

// Only for a record that shows its start: the board drawn here reseeds the
// process-wide generator, which the console's tools go on drawing from.
StartText startText(const GameStart& start, MoveNotation notation) {
    StartText text;
    auto board = std::make_unique<Board>();
    if (!start.fen.empty()) {
        setUpStart(*board, {start.fen, {}});
        // A FEN with Black to move at move 12 stands for 23 plies, and 23 / 2 + 1 gives 12 again.
        text.firstNumber = pliesOfFen(start.fen) / 2 + 1;
        text.blackFirst = board->sideToMove == BLACK;
    }
    for (const std::string& move : start.moves) {
        const auto parsed = parseGameMove(*board, move);
        // Each later move depends on this one having been made, so the list ends at the first that
        // does not parse.
        if (!parsed) break;
        // The text is taken before the move is made, because SAN is worked out from the position
        // the move is played in.
        text.moves.push_back(notation == MoveNotation::SAN ? moveToSan(*board, *parsed)
                                                           : moveToText(*parsed));
        board->makeMove(*parsed);
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> recordTags(const RecordHeader& header,
                                                            const GameStart& start,
                                                            const PlayedGame& game,
                                                            const RecordForm& form) {
    const std::string& result = game.result;
    std::vector<std::pair<std::string, std::string>> tags = {
        {"Event", header.event},
        {"Site", "Home"},
        {"Date", formatTime(header.started, "%Y.%m.%d")},
        {"Round", std::to_string(header.round)},
        {"White", header.white},
        {"Black", header.black}};
    tags.insert(tags.end(), header.more.begin(), header.more.end());
    tags.emplace_back("Result", result);
    if (form.notes) tags.emplace_back("Termination", terminationTag(game));
    if (form.timeTag) tags.emplace_back("Time", formatTime(header.started, "%H:%M:%S"));
    if (form.startInRecord && !start.fen.empty()) {
        tags.emplace_back("SetUp", "1");
        tags.emplace_back("FEN", start.fen);
    }
    return tags;
}

// "+0.25/12 0.531s", "-M3/20": the score in pawns from the mover's side (a mate
// in moves), the depth and, on a clock, the think's time.
std::string noteText(const MoveNote& note, bool timed) {
    std::string text;
    if (std::abs(note.score) > MATE_BOUND) {
        // The distance to mate is in plies and is rounded up to moves: MATE_SCORE - 5 gives (5 +
        // 1) / 2 = 3, written "+M3".
        const int moves = (MATE_SCORE - std::abs(note.score) + 1) / 2;
        text = (note.score > 0 ? "+M" : "-M") + std::to_string(moves);
    } else {
        text = formatNumber("%+.2f", note.score / 100.0);
        // The format's plus flag would turn an even score into "+0.00".
        if (note.score == 0) text = "0.00";
    }
    text += "/" + std::to_string(note.depth);
    if (timed) text += " " + formatNumber("%.3f", static_cast<double>(note.timeMs) / 1000.0) + "s";
    return text;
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
        // Stops short of the wanted plies when no move keeps the game going. The draw below needs
        // this too: its upper bound is inclusive, and size() - 1 would wrap around on an empty
        // list.
        if (playable.empty()) break;
        std::uniform_int_distribution<std::size_t> pick(0, playable.size() - 1);
        const Move move = playable[pick(random)];
        start.moves.push_back(moveToText(move));
        board->makeMove(move);
    }
    return start;
}

std::string gameRecordText(const RecordHeader& header, const GameStart& start,
                           const PlayedGame& game, const RecordForm& form) {
    const StartText opening = form.startInRecord ? startText(start, form.notation) : StartText{};
    std::vector<std::string> moves = opening.moves;
    // Notes and clocks are matched to moves by index. A think that ends the game, such as a
    // resignation, has its clock stored but no move made, so clocksMs can be one longer than
    // moves; looping over the moves leaves that last entry out.
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        moves.push_back(game.moves[i]);
        if (form.notes && i < game.notes.size())
            moves.back() += " {" + noteText(game.notes[i], game.clocked) + "}";
        if (i < game.clocksMs.size())
            moves.back() += " {[%clk " + clockText(game.clocksMs[i]) + "]}";
    }
    // The comment goes into the move text just ahead of the result, as in "{checkmate} 1-0"; a
    // game with no termination text gets no empty braces.
    const bool commented = form.endingComment && !game.termination.empty();
    const std::string ending = commented ? "{" + game.termination + "} " : "";
    const std::string moveText = pgnMoveText(moves, opening.firstNumber, opening.blackFirst,
                                             ending + game.result, form.fourMovesALine);
    return pgnGameText(recordTags(header, start, game, form), moveText, form.closingEmptyLine);
}

}  // namespace tarn
