#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// A file that a run writes whole records to: each append reaches the file whole
// or, when a write fails (a full disk), is taken back to the end of the record
// before it, so that the file never ends in half a record.
class RecordFile {
  public:
    // Creates the file empty and holds it for this run; the reason when it cannot be
    // opened, is not a regular file or a device (a FIFO would block without a reader),
    // or another run is writing it. Records the file held already (those of a run
    // that was stopped, say) are kept aside under keptAside(), never overwritten.
    static std::optional<std::string> open(const std::filesystem::path& path,
                                           std::optional<RecordFile>& file);
    ~RecordFile();
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&&) = delete;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // The reason ("cannot write FILE: No space left on device") when the text
    // did not reach the file; the file then holds what it held before.
    std::optional<std::string> append(std::string_view text);

    // Where the file's earlier content went ("games.pgn.old"); empty when it held none.
    const std::filesystem::path& keptAside() const { return keptAside_; }

  private:
    RecordFile(std::filesystem::path path, int descriptor);

    std::filesystem::path path_;
    std::filesystem::path keptAside_;
    int descriptor_;
    long long written_ = 0;
};

}  // namespace tarn
