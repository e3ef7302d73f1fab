#include "tuning/tools.h"

namespace tarn {

// Placeholders until the tuning tools land.
void runTestTool(int, std::ostream&) {}
void runEvolutionTool(int, std::ostream&) {}

}  // namespace tarn
