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

// The move text "1. e4 e5 2. Nf3" from the given move number and side, lines
// of at most 79 characters, followed by the result token.
std::string pgnMoveText(const std::vector<std::string>& moves, int firstMoveNumber,
                        bool blackMovesFirst, const std::string& result);

// A whole game record: tag lines, an empty line, the move text and an empty line.
std::string pgnGameText(const std::vector<std::pair<std::string, std::string>>& tags,
                        const std::string& moveText);

}  // namespace tarn
