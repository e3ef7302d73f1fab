#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "nnue/network.h"

namespace tarn::nnue {

// FNV-1a 64 over the bytes: the file's check on its payload.
std::uint64_t payloadHash(std::string_view bytes);
// Eight hex digits of a hash, for a line that names a network.
std::string shortDigest(std::uint64_t hash);

// The network as the bytes of a network file; the reason instead when the network's
// shape or arrays do not fit the file (nothing is written then).
std::optional<std::string> encodeNetwork(const Network& network, std::string& bytes);
// The network of a file's bytes; on a damaged or foreign file, the one reason
// (wrong magic, version, shape, size or hash) and `network` untouched.
std::optional<std::string> decodeNetwork(std::string_view bytes, Network& network);

// The trainer's export: writes the file whole or not at all; the reason on failure.
std::optional<std::string> writeNetworkFile(const std::filesystem::path& path,
                                            const Network& network);
// Reads a network file; the reason, with the path, on failure.
std::optional<std::string> readNetworkFile(const std::filesystem::path& path, Network& network);

// The built-in network when `name` is its name and the program holds one, else the
// file of that name; the reason on failure, `network` untouched.
std::optional<std::string> loadNetwork(const std::string& name, Network& network);
// One line naming a network: its name, shape and a short digest of its hash.
std::string networkSummary(const std::string& name, const Network& network);

// The payload hash the network's file holds.
std::uint64_t networkHash(const Network& network);

}  // namespace tarn::nnue
