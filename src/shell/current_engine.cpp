/*
 * Keeps the program's single engine in one function-local slot; installing destroys any engine
 * held before, and currentEngine may be called only while one is installed.
 */
#include "shell/current_engine.h"

#include <cassert>
#include <utility>

namespace tarn {

namespace {

std::unique_ptr<Engine>& slot() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

}  // namespace

Engine& currentEngine() {
    assert(slot() != nullptr);
    return *slot();
}

bool hasCurrentEngine() {
    return slot() != nullptr;
}

void installCurrentEngine(std::unique_ptr<Engine> engine) {
    slot() = std::move(engine);
}

void destroyCurrentEngine() {
    slot().reset();
}

}  // namespace tarn
