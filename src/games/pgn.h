#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarn {

// One game of a PGN file: its tags in file order, the move texts as written
// (numbers, comments, variations and annotation glyphs left out) and the
// result token, empty when the move text ends without one.
struct PgnGame {
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::string> moves;
    std::string result;

    // The value of a tag, or empty.
    std::string tag(std::string_view name) const;
};

// Reads the games of a PGN stream one by one: standard files with SAN moves
// and comments as well as Tarn's own logs, whose games carry no result token
// and end where the next tag section starts.
class PgnReader {
  public:
    explicit PgnReader(std::istream& in) : in_(in) {}

    // The next game; false at the end of the stream.
    bool next(PgnGame& game);

  private:
    void skipUntil(char end);
    void skipVariation();
    std::string readTag();
    std::string readToken();

    std::istream& in_;
};

// The move text "1. e4 e5 2. Nf3" from the given move number and side, followed
// by the result token: in lines of at most 79 characters, or four move numbers
// a line with a blank after every move (the console's logs). No line end after
// the result.
std::string pgnMoveText(const std::vector<std::string>& moves, int firstMoveNumber,
                        bool blackMovesFirst, const std::string& result, bool fourMovesALine);

// A whole game record: tag lines, an empty line and the move text; with
// `closingEmptyLine`, a line end and an empty line after it.
std::string pgnGameText(const std::vector<std::pair<std::string, std::string>>& tags,
                        const std::string& moveText, bool closingEmptyLine);

}  // namespace tarn
