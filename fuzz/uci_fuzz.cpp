// The UCI line loop on arbitrary input. The engine's search clock jumps far
// ahead at every reading, so every search ends after its first iteration
// whatever "go" asks for. Lines that set the hash size or the weights are
// dropped: they would allocate gigabytes or read any file of the machine.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "uci/uci_mode.h"

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The input without the lines that name the Hash or Weights option.
std::string boundedInput(std::string_view data) {
    std::istringstream lines{std::string(data)};
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        const std::string lower = lowerCase(line);
        const bool sizesOrReads =
            lower.find("weights") != std::string::npos ||
            (lower.find("hash") != std::string::npos && lower.find("clear") == std::string::npos);
        result += sizesOrReads ? std::string() : line;
        result += '\n';
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<tarn::Engine> engine = tarn::createEngine();
    // Read by the mode's thread and the search's.
    auto now = std::make_shared<std::atomic<std::int64_t>>(0);
    engine->setClock([now] { return *now += std::int64_t{1} << 40; });
    std::istringstream in(
        boundedInput(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::ostringstream out;
    tarn::runUci(in, out, *engine);
    return 0;
}
