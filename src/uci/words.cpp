/*
 * Splits a line into words that own their text, and joins a range of them again.
 */
#include "uci/words.h"

#include "text/words.h"

namespace tarn {

std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    for (const std::string_view word : splitWords(line)) words.emplace_back(word);
    return words;
}

std::string joinWords(const std::vector<std::string>& words, std::size_t first, std::size_t end) {
    std::string text;
    // An end past the last word is cut short; an empty range gives an empty text.
    for (std::size_t i = first; i < end && i < words.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    return text;
}

}  // namespace tarn
