#pragma once

#include <iosfwd>

namespace tarn {

class Engine;

// The UCI protocol over `engine`: lines from `in`, answers on `out`, until
// "quit" or the end of input. Entered on the word "uci", which it answers first.
void runUci(std::istream& in, std::ostream& out, Engine& engine);

}  // namespace tarn
