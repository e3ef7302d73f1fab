// The XBoard line loop on arbitrary input. The engine's search clock jumps
// far ahead at every reading, so every think ends after its first iteration
// whatever "st", "sd" and "time" ask for.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "shell/current_engine.h"
#include "shell/xboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<tarn::Engine> engine = tarn::createEngine();
    auto now = std::make_shared<std::int64_t>(0);
    engine->setClock([now] { return *now += std::int64_t{1} << 40; });
    std::ostringstream out;
    engine->output = &out;
    engine->post = true;
    tarn::installCurrentEngine(std::move(engine));
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    tarn::runXBoard(in, out, "/dev/null");
    if (tarn::hasCurrentEngine()) tarn::destroyCurrentEngine();
    return 0;
}
