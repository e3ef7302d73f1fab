#include "games/pgn.h"

#include <cctype>

namespace tarn {

namespace {

constexpr int LINE_WIDTH = 79;
// Beyond any SAN move, tag name or sensible tag value: the rest is skipped, so
// that a file that is no PGN (zeros, one endless word) cannot fill the memory.
constexpr std::size_t TOKEN_LIMIT = 255;
constexpr std::size_t TAG_VALUE_LIMIT = 4096;
// The longest game the fifty-move rule allows is under 12000 plies.
constexpr std::size_t GAME_MOVE_LIMIT = 20000;

bool isResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool isSpace(int c) {
    return std::isspace(c) != 0;
}

// Drops a leading move number: "12." and "12..." vanish, "12...Nf6" becomes "Nf6".
std::string_view withoutMoveNumber(std::string_view token) {
    std::size_t at = 0;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) ++at;
    if (at == 0) return token;
    // Digits with no point after them stay part of the token, so castling written "0-0" is kept
    // whole.
    const std::size_t digits = at;
    while (at < token.size() && token[at] == '.') ++at;
    // A bare number without a point is a number all the same.
    if (at == digits && at < token.size()) return token;
    return token.substr(at);
}

// A tag value with its quotes and backslashes escaped.
std::string quoted(const std::string& value) {
    std::string text = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + '"';
}

// Move text in lines: words a blank apart up to the line width, or four move
// numbers a line with a blank after every word.
class MoveTextLines {
  public:
    explicit MoveTextLines(bool fourMovesALine) : fourMovesALine_(fourMovesALine) {}

    // A move, `numbered` when it starts with its move number.
    void add(const std::string& word, bool numbered) {
        if (fourMovesALine_) {
            // Lines break only before a numbered word, so Black's reply stays on the line of its
            // number.
            if (numbered && numbersOnLine_ == 4) {
                text_ += '\n';
                numbersOnLine_ = 0;
            }
            if (numbered) ++numbersOnLine_;
            text_ += word + ' ';
            return;
        }
        // The 1 is the joining blank: after 70 characters a word of 8 still fits at 79, one of 9
        // starts a new line. A number and its move come as one word and are never parted.
        if (lineLength_ > 0 && lineLength_ + 1 + word.size() > LINE_WIDTH) {
            text_ += '\n';
            lineLength_ = 0;
        } else if (lineLength_ > 0) {
            text_ += ' ';
            ++lineLength_;
        }
        text_ += word;
        lineLength_ += word.size();
    }

    // The text with the result after the last move.
    std::string close(const std::string& result) {
        if (fourMovesALine_) return text_ + result;
        add(result, false);
        return text_;
    }

  private:
    bool fourMovesALine_;
    std::string text_;
    std::size_t lineLength_ = 0;
    int numbersOnLine_ = 0;
};

}  // namespace

std::string PgnGame::tag(std::string_view name) const {
    for (const auto& [key, value] : tags) {
        if (key == name) return value;
    }
    return "";
}

void PgnReader::skipUntil(char end) {
    for (int c = in_.get(); c != EOF && c != end; c = in_.get()) {
    }
}

void PgnReader::skipVariation() {
    int depth = 1;
    for (int c = in_.get(); c != EOF && depth > 0; c = in_.get()) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Parentheses inside a comment must not change the depth.
        if (c == '{') skipUntil('}');
    }
}

// Reads "Name "value"]" after the opening bracket; the name and value as "Name\0value".
std::string PgnReader::readTag() {
    std::string name;
    int c = in_.get();
    while (c != EOF && !isSpace(c) && c != ']') {
        if (name.size() < TOKEN_LIMIT) name += static_cast<char>(c);
        c = in_.get();
    }
    std::string value;
    while (c != EOF && c != '"' && c != ']') c = in_.get();
    if (c == '"') {
        for (c = in_.get(); c != EOF && c != '"'; c = in_.get()) {
            if (c == '\\') c = in_.get();
            if (c != EOF && value.size() < TAG_VALUE_LIMIT) value += static_cast<char>(c);
        }
        skipUntil(']');
    }
    return name + '\0' + value;
}

std::string PgnReader::readToken() {
    std::string token;
    for (int c = in_.peek(); c != EOF && !isSpace(c); c = in_.peek()) {
        if (std::string_view("{}()[];").find(static_cast<char>(c)) != std::string_view::npos) break;
        const char next = static_cast<char>(in_.get());
        if (token.size() < TOKEN_LIMIT) token += next;
    }
    return token;
}

bool PgnReader::next(PgnGame& game) {
    game = PgnGame{};
    bool started = false;
    for (int c = in_.peek(); c != EOF; c = in_.peek()) {
        if (isSpace(c)) {
            in_.get();
        } else if (c == '[') {
            // A tag after the moves opens the next game.
            if (!game.moves.empty()) return true;
            in_.get();
            const std::string tag = readTag();
            const auto split = tag.find('\0');
            game.tags.emplace_back(tag.substr(0, split), tag.substr(split + 1));
            started = true;
        } else if (c == '{') {
            skipUntil('}');
        } else if (c == ';' || c == '%') {
            skipUntil('\n');
        } else if (c == '(') {
            in_.get();
            skipVariation();
        } else if (c == '$' || c == ')' || c == '}' || c == ']') {
            in_.get();
            readToken();
        } else {
            const std::string token = readToken();
            started = true;
            if (isResult(token)) {
                game.result = token;
                return true;
            }
            const std::string_view move = withoutMoveNumber(token);
            if (!move.empty() && game.moves.size() < GAME_MOVE_LIMIT) game.moves.emplace_back(move);
        }
    }
    return started;
}

std::string pgnMoveText(const std::vector<std::string>& moves, int firstMoveNumber,
                        bool blackMovesFirst, const std::string& result, bool fourMovesALine) {
    MoveTextLines lines(fourMovesALine);
    // Rises after each Black move: from 12 with Black first, Nf6 and Nf3 become "12... Nf6 13.
    // Nf3".
    int number = firstMoveNumber;
    bool white = !blackMovesFirst;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (white) lines.add(std::to_string(number) + ". " + moves[i], true);
        if (!white && i == 0) lines.add(std::to_string(number) + "... " + moves[i], true);
        if (!white && i > 0) lines.add(moves[i], false);
        if (!white) ++number;
        white = !white;
    }
    return lines.close(result);
}

std::string pgnGameText(const std::vector<std::pair<std::string, std::string>>& tags,
                        const std::string& moveText, bool closingEmptyLine) {
    std::string text;
    for (const auto& [name, value] : tags) text += '[' + name + ' ' + quoted(value) + "]\n";
    return text + '\n' + moveText + (closingEmptyLine ? "\n\n" : "");
}

}  // namespace tarn
