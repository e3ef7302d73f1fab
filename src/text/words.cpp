/*
 * Cuts text into words at white space, and joins or escapes text for messages. scanWord does the
 * scanning and moves the caller's position; splitWords repeats it until a word comes back empty,
 * and ownedWords copies what splitWords finds. The views point into the caller's text and last no
 * longer than it does.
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
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    return text;
}

std::string printableExcerpt(std::string_view text, std::size_t limit) {
    constexpr const char* HEX = "0123456789abcdef";
    std::string excerpt;
    for (const char c : text.substr(0, limit)) {
        // A plain char may be negative and would index before HEX; as an unsigned byte, 0xE9 gives
        // the digits e and 9.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that a \x in the excerpt can only be an escaped byte.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            excerpt += c;
        } else {
            ((excerpt += "\\x") += HEX[byte >> 4]) += HEX[byte & 0xf];
        }
    }
    return excerpt;
}

}  // namespace tarn
