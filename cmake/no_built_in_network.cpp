// The build found no network to build in.
#include "nnue/built_in_network.h"

namespace tarn::nnue {

std::string_view builtInNetworkBytes() {
    return {};
}

}  // namespace tarn::nnue
