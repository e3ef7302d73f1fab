#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "training/packed_position.h"

namespace tarn {

// Reads a file of 32-byte records a block at a time, never the whole file.
class PackedPositionReader {
  public:
    // The reason when the path is no regular file, cannot be read, or its size is not a
    // whole number of records.
    static std::optional<std::string> open(const std::filesystem::path& path,
                                           std::optional<PackedPositionReader>& reader);

    std::uint64_t recordCount() const { return recordCount_; }
    // The next record; false at the end of the file, or on a read error, which
    // error() then names.
    bool next(PackedPosition& position);
    // The next call of next() reads record `index`.
    void seek(std::uint64_t index);
    const std::optional<std::string>& error() const { return error_; }

  private:
    PackedPositionReader(std::filesystem::path path, std::uint64_t recordCount);
    bool fillBlock();

    std::filesystem::path path_;
    std::ifstream in_;
    std::uint64_t recordCount_;
    std::uint64_t nextRecord_ = 0;
    std::vector<std::uint8_t> block_;
    std::size_t blockOffset_ = 0;
    std::optional<std::string> error_;
};

// Appends records to a file this run holds alone: each append reaches the file
// whole or not at all, so that it never ends in part of a record.
class PackedPositionWriter {
  public:
    // Creates or empties the file; the reason when it cannot be written or another run
    // holds it.
    static std::optional<std::string> create(const std::filesystem::path& path,
                                             std::optional<PackedPositionWriter>& writer);
    // Keeps the file's first `records` records and writes after them (a resumed run);
    // the reason also when the file holds fewer.
    static std::optional<std::string> resume(const std::filesystem::path& path,
                                             std::uint64_t records,
                                             std::optional<PackedPositionWriter>& writer);
    ~PackedPositionWriter();
    PackedPositionWriter(PackedPositionWriter&& other) noexcept;
    PackedPositionWriter& operator=(PackedPositionWriter&&) = delete;
    PackedPositionWriter(const PackedPositionWriter&) = delete;
    PackedPositionWriter& operator=(const PackedPositionWriter&) = delete;

    // The reason ("cannot write FILE: No space left on device") when the records did
    // not all reach the file; it then holds what it held before.
    std::optional<std::string> append(std::span<const PackedPosition> positions);
    // Forces what was appended onto the disk, before a progress file names it.
    std::optional<std::string> sync();
    std::uint64_t recordCount() const { return written_ / PACKED_POSITION_BYTES; }

  private:
    PackedPositionWriter(std::filesystem::path path, int descriptor, std::uint64_t written);
    static std::optional<std::string> openKept(const std::filesystem::path& path,
                                               std::optional<std::uint64_t> records,
                                               std::optional<PackedPositionWriter>& writer);

    std::filesystem::path path_;
    int descriptor_;
    std::uint64_t written_;
};

}  // namespace tarn
