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
    // Creates or empties the file and holds it for this run; the reason when it cannot
    // be opened or another run is writing it.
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

  private:
    RecordFile(std::filesystem::path path, int descriptor);

    std::filesystem::path path_;
    int descriptor_;
    long long written_ = 0;
};

}  // namespace tarn
