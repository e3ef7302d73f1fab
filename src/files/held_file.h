#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// "cannot write PATH: why", errno's text for `error`.
std::string cannotWriteReason(const std::filesystem::path& path, int error);

// Opens the file for writing, creating it, and takes its lock for this run; the
// reason when it cannot be opened, is neither a regular file nor a device (a
// FIFO would block without a reader), or another run holds it (a device is never
// held). The caller closes `descriptor`.
std::optional<std::string> openHeldFile(const std::filesystem::path& path, int& descriptor);

// Writes the bytes at the file's position whole or, when a write fails (a full disk),
// cuts the file back to `keptSize`, the end of what was there before, and gives the
// reason.
std::optional<std::string> writeWholeOrCutBack(int descriptor, const std::filesystem::path& path,
                                               std::string_view bytes, std::uint64_t keptSize);

}  // namespace tarn
