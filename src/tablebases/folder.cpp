#include "tablebases/folder.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace tarn::tablebases {

namespace {

namespace fs = std::filesystem;

// The scheme most table files of the folder use (the higher one on a tie, scheme 4
// being the library's default), or nothing when it holds none.
std::optional<Compression> dominantCompression(const fs::path& folder) {
    std::array<int, 5> files{};
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        if (const auto scheme = compressionOf(entry->path().filename().string()))
            ++files[static_cast<std::size_t>(*scheme)];
    }
    std::optional<Compression> best;
    for (int scheme = 4; scheme >= 0; --scheme) {
        const int count = files[static_cast<std::size_t>(scheme)];
        if (count > 0 && (!best || count > files[static_cast<std::size_t>(*best)]))
            best = static_cast<Compression>(scheme);
    }
    return best;
}

// Why the library cannot be given this path as one folder, or nothing.
std::optional<std::string> unsafeName(const std::string& path) {
    if (path.find('\0') != std::string::npos) return "the folder name holds a NUL byte";
    if (path.find(';') != std::string::npos)
        return "the folder name holds ';', which the probing library reads as a separator: " + path;
    if (path.size() > MAX_FOLDER_BYTES)
        return "the folder path is longer than " + std::to_string(MAX_FOLDER_BYTES) + " bytes";
    return std::nullopt;
}

}  // namespace

std::optional<Compression> compressionOf(std::string_view fileName) {
    if (fileName.ends_with(".gtb")) return Compression::UNCOMPRESSED;
    const std::string_view compressed = ".gtb.cp";
    if (fileName.size() <= compressed.size()) return std::nullopt;
    const char scheme = fileName.back();
    fileName.remove_suffix(1);
    if (!fileName.ends_with(compressed) || scheme < '1' || scheme > '4') return std::nullopt;
    return static_cast<Compression>(scheme - '0');
}

std::variant<TableFolder, std::string> checkFolder(const std::string& name) {
    if (name.empty()) return std::string("no tablebase folder given");
    if (auto reason = unsafeName(name)) return *reason;
    std::error_code error;
    const fs::path folder = fs::canonical(name, error);
    if (error) return "no such folder: " + name;
    if (!fs::is_directory(folder, error)) return "not a folder: " + name;
    // A link may lead to a name the library would misread.
    if (auto reason = unsafeName(folder.string())) return *reason;
    const auto compression = dominantCompression(folder);
    if (!compression)
        return "no Gaviota tablebase files (.gtb, .gtb.cp1 to .gtb.cp4) in " + folder.string();
    return TableFolder{folder.string(), *compression};
}

}  // namespace tarn::tablebases
