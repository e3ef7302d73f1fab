#pragma once

#include <iosfwd>

namespace tarn {

// The console: banner, prompt and command loop on the given streams, until
// "quit", end of input, or a tool or the XBoard mode has run. Builds the
// current engine on entry and leaves none behind.
void runConsole(std::istream& in, std::ostream& out);
void runConsole();

}  // namespace tarn
