#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace tarn::test {

// The coordinate texts of the legal moves of a position.
std::vector<std::string> legalMoveTexts(std::string_view fen);

// Is `text` a legal move of the position?
bool isLegalIn(std::string_view fen, std::string_view text);

// The lines of a file, or none when it is missing.
std::vector<std::string> fileLines(const std::string& path);

// For every line of `text` holding `marker`, what follows the marker.
std::vector<std::string> textsAfter(std::string_view text, std::string_view marker);

// The whitespace-separated words of a text.
std::vector<std::string> wordsOf(std::string_view text);

// A fresh, empty directory for one run; named per process, since two checkouts may
// run these tests at once and must not empty each other's directories.
std::filesystem::path freshDirectory(const std::string& name);

// How often `part` stands in `text`.
int occurrences(std::string_view text, std::string_view part);

}  // namespace tarn::test
