/*
 * Tests a word's shape alone, without a board: e2e5 and e7e8x both pass, whether or not such a
 * move is legal.
 */
#include "shell/notation.h"

namespace tarn {

bool looksLikeMove(std::string_view word) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return (word.size() == 4 || (word.size() == 5 && isLetter(word[4]))) &&
           squareOfName(word.substr(0, 2)) >= 0 && squareOfName(word.substr(2, 2)) >= 0;
}

}  // namespace tarn
