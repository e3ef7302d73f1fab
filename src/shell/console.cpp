#include "shell/console.h"

#include <iostream>

namespace tarn {

void runConsole(std::istream&, std::ostream&) {}
void runConsole() { runConsole(std::cin, std::cout); }

}  // namespace tarn
