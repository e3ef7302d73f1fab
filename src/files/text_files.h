#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// The one warning line for a file that cannot be written: the file and why
// (errno's text, when `error` is not 0).
void warnCannotWrite(const std::filesystem::path& path, int error, std::ostream& warnings);

// Replaces the file's content by way of a temporary file of this writer's own
// in the same directory renamed over it, so that a reader (or a run killed at
// any moment) sees either the old content or the new, never a mixture, and two
// writers never share a temporary. On failure the old file stays, the
// temporary is removed and one warning line goes to `warnings`.
void replaceFile(const std::filesystem::path& path, std::string_view content,
                 std::ostream& warnings);
// The same, with the failure as its reason ("cannot write PATH: why") for a
// caller that stops on it.
std::optional<std::string> replaceFileOrFail(const std::filesystem::path& path,
                                             std::string_view content);

// The content of a regular file, at most `limit` bytes of it; empty when the
// path names anything else (a FIFO, a device, a directory) or cannot be read.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit);

// The whole content of a regular file of at most `limit` bytes into `content`;
// the reason when the path names anything else, cannot be read or is larger.
std::optional<std::string> readWholeRegularFile(const std::filesystem::path& path,
                                                std::size_t limit, std::string& content);

// Reads the next line as std::getline does, keeping at most `limit` bytes of it
// and skipping the rest up to its line end, so that a file without line ends
// (a sparse file of zeros, say) cannot fill the memory; false at the end of the
// stream. `cut` says whether the line was longer than `limit`.
bool getBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& cut);

// Moves a file out of the way before it is replaced: renamed to the path with
// `suffix` (then with ".2", ".3" and so on), never over an earlier one. The new
// name, or nothing when the file could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path,
                                               const std::string& suffix);

// Drops a UTF-8 byte-order mark (a file saved by a Windows editor) from the
// start of a file's first line, so that it reads as the same file without one.
void dropByteOrderMark(std::string& line);

// Appends to the file, creating it; on failure one warning line goes to `warnings`.
void appendToFile(const std::filesystem::path& path, std::string_view content,
                  std::ostream& warnings);

// Is this a regular file whose last byte is not a line end?
bool endsMidLine(const std::filesystem::path& path);

// Opens a log for writing (truncating, or appending); a log that cannot be
// opened is warned about once and the stream swallows what is written to it.
std::ofstream openLog(const std::filesystem::path& path, std::ios::openmode mode,
                      std::ostream& warnings);

// Closes a log from openLog; one that opened but lost a write (a full disk,
// say) is warned about once here.
void closeLog(std::ofstream& log, const std::filesystem::path& path, std::ostream& warnings);

}  // namespace tarn
