// The stand-in where the probing library is not installed: no folder opens, so no
// probe is ever asked.
#include "tablebases/library/library.h"

namespace tarn::tablebases::library {

bool present() {
    return false;
}

Started start(const TableFolder&, std::size_t) {
    return {"this build of Tarn has no tablebase library (install libgaviotatb-dev and rebuild)",
            0};
}

void stop() {}

std::optional<LibraryAnswer> probe(const ProbePosition&, bool) {
    return std::nullopt;
}

}  // namespace tarn::tablebases::library
