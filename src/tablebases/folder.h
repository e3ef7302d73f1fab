#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarn::tablebases {

// The library reads one compression scheme per folder: files ending in ".gtb"
// (uncompressed) or in ".gtb.cp1" to ".gtb.cp4", numbered as the library numbers them.
enum class Compression { UNCOMPRESSED = 0, CP1 = 1, CP2 = 2, CP3 = 3, CP4 = 4 };

// The library declares 1024 bytes for a path with its file name: this leaves room for
// the longest table name ("/kqqkq.gtb.cp4") with a wide margin.
inline constexpr std::size_t MAX_FOLDER_BYTES = 1000;

struct TableFolder {
    // Absolute, links resolved: what the library is given.
    std::string path;
    // The scheme most of its table files use.
    Compression compression = Compression::CP4;
};

// The scheme of a table file's name, or nothing for any other file.
std::optional<Compression> compressionOf(std::string_view fileName);

// The folder a user named, or why it cannot be handed to the library: empty, missing,
// not a folder, without table files, too long, or holding a NUL byte or a ';' (the
// library splits a path at ';' into several folders).
std::variant<TableFolder, std::string> checkFolder(const std::string& name);

}  // namespace tarn::tablebases
