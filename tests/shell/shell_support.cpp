/*
 * Turns positions, files and program output into strings and counts that the shell tests can
 * compare. Legality is decided on text: the moves of a position are generated, written out and
 * searched for the wanted one.
 */
#include "shell/shell_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace tarn::test {

std::vector<std::string> legalMoveTexts(std::string_view fen) {
    return moveTexts(boardFromFen(fen)->generateMoves());
}

// Whole strings are compared, so a promotion must carry its letter just as moveTexts writes it.
bool isLegalIn(std::string_view fen, std::string_view text) {
    const std::vector<std::string> texts = legalMoveTexts(fen);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Each line counts once, from its first marker: "Hint: e2e4" with the marker "Hint: " gives
// "e2e4".
std::vector<std::string> textsAfter(std::string_view text, std::string_view marker) {
    std::vector<std::string> texts;
    for (const std::string& line : linesOf(text))
        if (const std::size_t at = line.find(marker); at != std::string::npos)
            texts.push_back(line.substr(at + marker.size()));
    return texts;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The search resumes behind each match, so overlaps are not counted: "aa" stands twice in "aaaa".
// `part` must not be empty, or the search would not advance.
int occurrences(std::string_view text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::filesystem::path freshDirectory(const std::string& name) {
    const std::filesystem::path directory =
        std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    // Process numbers come round again, so a directory of an earlier run may still hold its files.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

}  // namespace tarn::test
