/*
 * Reads words and lines straight from the stream's buffer, so the end-of-file flag has to be set
 * by hand when the buffer runs out. An overlong item is consumed to its end even though only its
 * start is kept.
 */
#include "shell/input.h"
#include "text/characters.h"

#include <istream>

namespace tarn {

namespace {

// Keeps the first characters of a long word or line and drops the rest.
void keep(std::string& text, int c) {
    if (text.size() < KEPT_CHARACTERS) text.push_back(static_cast<char>(c));
}

}  // namespace

std::optional<std::string> readWord(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return std::nullopt;
    constexpr int eof = std::char_traits<char>::eof();
    int c = buffer->sgetc();
    while (c != eof && isSpace(c)) c = buffer->snextc();
    if (c == eof) {
        in.setstate(std::ios::eofbit);
        return std::nullopt;
    }
    std::string word;
    // The delimiter is peeked at, not consumed: a readLine after the last word of a line returns
    // what is left of that line, possibly empty.
    for (; c != eof && !isSpace(c); c = buffer->snextc()) keep(word, c);
    if (c == eof) in.setstate(std::ios::eofbit);
    return word;
}

std::optional<std::string> readLine(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return std::nullopt;
    constexpr int eof = std::char_traits<char>::eof();
    int c = buffer->sbumpc();
    if (c == eof) {
        in.setstate(std::ios::eofbit);
        return std::nullopt;
    }
    std::string line;
    // Only '\n' ends a line, so a '\r' before it stays in the text. A last line without a line end
    // is still returned.
    for (; c != eof && c != '\n'; c = buffer->sbumpc()) keep(line, c);
    if (c == eof) in.setstate(std::ios::eofbit);
    return line;
}

}  // namespace tarn
