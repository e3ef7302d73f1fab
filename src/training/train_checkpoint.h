#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "training/trainer.h"

namespace tarn {

// The checkpoint's bytes: a magic word and version, the whole state, then an
// FNV-1a 64 of what came before, so that a damaged file is refused.
std::string checkpointBytes(const TrainState& state);
// The reason when the bytes are not a whole checkpoint of this version.
std::optional<std::string> readCheckpoint(std::string_view bytes, TrainState& state);

}  // namespace tarn
