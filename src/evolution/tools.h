#pragma once

#include <iosfwd>

namespace tarn {

// "test n": n games of the population's average against the default weights.
void runTestTool(int games, std::ostream& out);

// "evolution n": n generations of the genetic tuning of the population file.
void runEvolutionTool(int generations, std::ostream& out);

}  // namespace tarn
