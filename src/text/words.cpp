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

}  // namespace tarn
