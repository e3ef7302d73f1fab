#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarn::test {

// The coordinate texts of the legal moves of a position.
std::vector<std::string> legalMoveTexts(std::string_view fen);

// Is `text` a legal move of the position?
bool isLegalIn(std::string_view fen, std::string_view text);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(std::string_view text);

// The lines of a file, or none when it is missing.
std::vector<std::string> fileLines(const std::string& path);

// How often `part` stands in `text`.
int occurrences(std::string_view text, std::string_view part);

}  // namespace tarn::test
