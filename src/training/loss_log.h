#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "training/trainer.h"

namespace tarn {

inline constexpr const char* LOSSES_FILE = "losses.txt";

// losses.txt: "# epoch training held-out rate seconds", then a line per epoch from 1.
std::string lossesText(const std::vector<EpochLoss>& losses);

// Reads losses.txt; the reason when a line is not of it, a number is not
// finite or an epoch is out of turn.
std::optional<std::string> readLosses(std::istream& in, std::vector<EpochLoss>& losses);

}  // namespace tarn
