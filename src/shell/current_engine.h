#pragma once

#include <memory>

#include "engine/engine.h"

namespace tarn {

// The one engine of the program run, shared by the console and the XBoard
// mode. The console installs it, and destroys it when it ends or hands
// over to "test" or "evolution"; XBoardMode::finish destroys it too, as the
// console ends with the XBoard mode.
Engine& currentEngine();
bool hasCurrentEngine();
void installCurrentEngine(std::unique_ptr<Engine> engine);
void destroyCurrentEngine();

}  // namespace tarn
