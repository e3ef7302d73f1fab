#pragma once

#include <memory>

#include "engine/engine.h"

namespace tarn {

// The one engine of the program run, shared by the console, the XBoard mode
// and parseMove. Only the console installs and destroys it.
Engine& currentEngine();
bool hasCurrentEngine();
void installCurrentEngine(std::unique_ptr<Engine> engine);
void destroyCurrentEngine();

}  // namespace tarn
