#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace tarn {

// Enough of any word or line for every command and move; the rest of an
// overlong word or line is read and dropped, so it stays one command.
inline constexpr std::size_t KEPT_CHARACTERS = 255;

// The next whitespace-delimited word, or nothing at end of input.
std::optional<std::string> readWord(std::istream& in);

// The next line without its line end, or nothing at end of input.
std::optional<std::string> readLine(std::istream& in);

}  // namespace tarn
