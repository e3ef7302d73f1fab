/*
 * Cuts text into words at white space and joins them again. A scanner moves a position through the
 * text, and the splitter calls it until an empty word marks the end. Split words are views into
 * the caller's text and must not outlive it.
 */
#include "text/words.h"

#include "text/characters.h"

namespace tarn {

std::string_view scanWord(std::string_view text, std::size_t& position) {
    while (position < text.size() && isSpace(text[position])) ++position;
    const std::size_t start = position;
    while (position < text.size() && !isSpace(text[position])) ++position;
    return text.substr(start, position - start);
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t position = 0;
    for (std::string_view word = scanWord(text, position); !word.empty();
         word = scanWord(text, position))
        words.push_back(word);
    return words;
}

std::vector<std::string> ownedWords(std::string_view text) {
    std::vector<std::string> words;
    for (const std::string_view word : splitWords(text)) words.emplace_back(word);
    return words;
}

std::string joinWords(const std::vector<std::string>& words, std::size_t first, std::size_t end) {
    std::string text;
    for (std::size_t i = first; i < end && i < words.size(); ++i) {
        // Goes by the text so far, so a range starting past 0 gets no leading blank.
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    return text;
}

}  // namespace tarn
