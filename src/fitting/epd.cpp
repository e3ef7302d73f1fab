#include "fitting/epd.h"

#include <algorithm>
#include <vector>

#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

bool isPlacement(std::string_view word) {
    return std::count(word.begin(), word.end(), '/') == 7;
}

bool isCount(std::string_view word) {
    return readNumber<int>(word, 0, 100000).has_value();
}

// White's score of a result as training sets write it; negative for none.
double scoreOfResult(std::string_view text) {
    if (text == "1-0" || text == "1.0" || text == "1") return 1.0;
    if (text == "0-1" || text == "0.0" || text == "0") return 0.0;
    if (text == "1/2-1/2" || text == "0.5" || text == "1/2") return 0.5;
    return -1.0;
}

// The text between `open` and `close` after position `at`, or nothing.
std::optional<std::string_view> enclosed(std::string_view text, std::size_t at, char open,
                                         char close) {
    const std::size_t start = text.find(open, at);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = text.find(close, start + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return text.substr(start + 1, end - start - 1);
}

// The result of the operations after the fields: the c9 opcode's string, or a bracket.
double resultOf(std::string_view operations) {
    std::size_t position = 0;
    for (std::string_view word = scanWord(operations, position); !word.empty();
         word = scanWord(operations, position)) {
        if (word == "c9") {
            if (const auto quoted = enclosed(operations, position, '"', '"')) {
                return scoreOfResult(*quoted);
            }
        }
    }
    if (const auto bracket = enclosed(operations, 0, '[', ']')) return scoreOfResult(*bracket);
    return -1.0;
}

// The full move number of an "fmvn N;" opcode, or nothing.
std::optional<int> moveNumberOpcode(std::string_view operations) {
    std::size_t position = 0;
    for (std::string_view word = scanWord(operations, position); !word.empty();
         word = scanWord(operations, position)) {
        if (word != "fmvn") continue;
        std::string_view number = scanWord(operations, position);
        if (number.ends_with(';')) number.remove_suffix(1);
        return readNumber<int>(number, 1, 100000);
    }
    return std::nullopt;
}

}  // namespace

std::optional<EpdPosition> parseEpdLine(std::string_view line, std::string& error) {
    std::size_t position = 0;
    std::vector<std::string_view> fields;
    while (fields.size() < 4) {
        const std::string_view word = scanWord(line, position);
        if (word.empty()) break;
        fields.push_back(word);
    }
    if (fields.empty() || fields.front().starts_with('#')) return std::nullopt;
    if (fields.size() < 4 || !isPlacement(fields[0])) {
        error = "not an EPD position: " + printableExcerpt(line);
        return std::nullopt;
    }
    std::string fen;
    for (const std::string_view field : fields) (fen += field) += ' ';
    // A FEN's two clocks, where the line has them.
    std::size_t afterClocks = position;
    const std::string_view halfMoves = scanWord(line, afterClocks);
    const std::string_view moveNumber = scanWord(line, afterClocks);
    std::string_view operations = line.substr(position);
    if (isCount(halfMoves) && isCount(moveNumber)) {
        ((fen += halfMoves) += ' ') += moveNumber;
        operations = line.substr(afterClocks);
    } else {
        fen += "0 " + std::to_string(moveNumberOpcode(operations).value_or(EPD_MOVE_NUMBER));
    }
    return EpdPosition{fen, resultOf(operations)};
}

bool looksLikeEpd(std::string_view text) {
    std::size_t position = 0;
    for (std::string_view word = scanWord(text, position); !word.empty();
         word = scanWord(text, position)) {
        if (!word.starts_with('#')) return isPlacement(word);
        // A comment runs to the end of its line.
        position = std::min(text.size(), text.find('\n', position));
    }
    return false;
}

}  // namespace tarn
