#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "fitting/fitting.h"
#include "fitting/training_files.h"

namespace tarn {

// What a fit writes after every pass to go on from there after a stop: its
// options, how its positions were chosen (with their counts and fingerprint,
// so that a resumed run can tell it reads the same), and its state.
struct FitCheckpoint {
    FitOptions options;
    PositionFilter filter;
    HeldOutChoice choice;
    std::uint64_t trainingPositions = 0;
    std::uint64_t heldOutPositions = 0;
    std::uint64_t fingerprint = 0;
    FitState state;
};

std::string checkpointText(const FitCheckpoint& checkpoint);
// The reason when the text is not a whole checkpoint.
std::optional<std::string> parseCheckpoint(std::istream& in, FitCheckpoint& checkpoint);

}  // namespace tarn
