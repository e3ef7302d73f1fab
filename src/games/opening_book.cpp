/*
 * Reads an opening file into game starts, playing each one out on a board so that a bad one is
 * found before any game uses it. The file's ending picks the reader, for lines of positions or for
 * PGN games, and the first bad entry ends the read with its line or game number. Both readers
 * append to a list local to readOpeningBook, which replaces the caller's only when the whole file
 * was good and held a start.
 */
#include "games/opening_book.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "board/fen.h"
#include "board/notation.h"
#include "games/pgn.h"
#include "games/san.h"
#include "text/words.h"

namespace tarn {

namespace {

// A game from there would end before its first move, scored as won or drawn.
constexpr const char* NO_MOVE = "no legal move: mate or stalemate";
// Far beyond any book, short of what would fill the memory.
constexpr std::uintmax_t BOOK_FILE_LIMIT = std::uintmax_t{256} << 20;

// The sizes are compared first because the subtraction is unsigned: for a text shorter than the
// ending it would wrap, and compare would throw.
bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// A line's position: the whole FEN, or an EPD line's four fields with the clocks at 0 and 1.
std::optional<std::string> positionOfLine(const std::string& line, bool epd) {
    if (!epd) return line;
    const std::vector<std::string_view> fields = splitWords(line);
    if (fields.size() < 4) return std::nullopt;
    std::string fen;
    // Fields past the fourth are dropped: "8/8/8/4k3/8/4K3/4P3/8 w - - bm e4;" becomes
    // "8/8/8/4k3/8/4K3/4P3/8 w - - 0 1".
    for (std::size_t i = 0; i < 4; ++i) fen += std::string(fields[i]) + ' ';
    return fen + "0 1";
}

std::optional<std::string> readPositions(std::istream& in, const std::string& path, bool epd,
                                         std::vector<GameStart>& starts) {
    auto board = std::make_unique<Board>();
    std::string line;
    // Skipped lines count too, so the number in a reason is the line's place in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Comes before the test for an empty line, so that a blank line ending in CR LF is still
        // skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fen = positionOfLine(line, epd);
        std::optional<std::string> error = fen ? setFromFen(*board, *fen) : "not an EPD line";
        if (error) return path + ":" + std::to_string(number) + ": " + *error;
        if (board->generateMoves().empty())
            return path + ":" + std::to_string(number) + ": " + NO_MOVE;
        starts.push_back({*fen, {}});
    }
    return std::nullopt;
}

// The start of a book game: its first plies as coordinate moves, read on its own board.
std::optional<std::string> startOfGame(const PgnGame& game, int plies, GameStart& start) {
    auto board = std::make_unique<Board>();
    start.fen = game.tag("FEN");
    if (!start.fen.empty()) {
        if (auto error = setFromFen(*board, start.fen)) return "bad FEN tag: " + *error;
    }
    for (const std::string& text : game.moves) {
        // Moves past the limit are not even parsed, so an illegal one there does not refuse the
        // game; with `plies` 0 the start has no moves.
        if (static_cast<int>(start.moves.size()) >= plies) break;
        const auto move = parseGameMove(*board, text);
        if (!move) return "illegal move '" + text + "'";
        start.moves.push_back(moveToText(*move));
        // The next move's text is read against the position this one leaves, so each must be made
        // before the loop goes on.
        board->makeMove(*move);
    }
    if (board->generateMoves().empty()) return NO_MOVE;
    return std::nullopt;
}

std::optional<std::string> readGames(std::istream& in, const std::string& path, int plies,
                                     std::vector<GameStart>& starts) {
    PgnReader reader(in);
    PgnGame game;
    for (int number = 1; reader.next(game); ++number) {
        GameStart start;
        if (auto error = startOfGame(game, plies, start))
            return path + ": game " + std::to_string(number) + ": " + *error;
        starts.push_back(std::move(start));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readOpeningBook(const std::string& path, int plies,
                                           std::vector<GameStart>& starts) {
    // With an error code the filesystem calls report failure through their results instead of
    // throwing.
    std::error_code status;
    if (!std::filesystem::is_regular_file(path, status)) {
        return "cannot read " + path +
               (std::filesystem::exists(path, status) ? ": not a regular file" : "");
    }
    if (std::filesystem::file_size(path, status) > BOOK_FILE_LIMIT)
        return "cannot read " + path + ": larger than 256 MiB";
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    std::vector<GameStart> read;
    // The ending must match in case: "book.PGN" is read as FEN lines.
    const auto error = endsWith(path, ".pgn")
                           ? readGames(in, path, plies, read)
                           : readPositions(in, path, endsWith(path, ".epd"), read);
    if (error) return error;
    // A file of blank lines and '#' lines alone ends up here.
    if (read.empty()) return path + ": no positions";
    starts = std::move(read);
    return std::nullopt;
}

}  // namespace tarn
