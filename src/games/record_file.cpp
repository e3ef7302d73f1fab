/*
 * Gives a run sole use of a record file and keeps the end of the last good write. Opening takes
 * the file's lock, moves any earlier records aside and empties what is left; append then hands the
 * shared offset written_ to the writer as the point to cut back to. The object owns the descriptor
 * until it is destroyed or moved from.
 */
#include "games/record_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/held_file.h"
#include "files/text_files.h"

namespace tarn {

std::optional<std::string> RecordFile::open(const std::filesystem::path& path,
                                            std::optional<RecordFile>& file) {
    // Moved aside only once this run holds the file's lock: a second run on the
    // same file is refused before it can touch the first one's records.
    int descriptor = -1;
    if (auto error = openHeldFile(path, descriptor)) return error;
    struct stat status {};
    std::filesystem::path kept;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto aside = keepAside(path, ".old");
        // Saved before close(), which may set errno itself and so hide why the move failed.
        const int error = errno;
        ::close(descriptor);
        if (!aside) return cannotWriteReason(path, error) + " (its records could not be kept)";
        kept = *aside;
        if (auto problem = openHeldFile(path, descriptor)) return problem;
    }
    // A device (/dev/null, /dev/full) has nothing to empty.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        ::ftruncate(descriptor, 0) != 0) {
        const int error = errno;
        ::close(descriptor);
        return cannotWriteReason(path, error);
    }
    // From here the object closes the descriptor; the failures above had to do it by hand.
    file.emplace(RecordFile(path, descriptor));
    file->keptAside_ = kept;
    return std::nullopt;
}

RecordFile::RecordFile(std::filesystem::path path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      keptAside_(std::move(other.keptAside_)),
      descriptor_(other.descriptor_),
      written_(other.written_) {
    // A negative descriptor tells the destructor to close nothing, so the file stays open for the
    // new owner.
    other.descriptor_ = -1;
}

RecordFile::~RecordFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::string> RecordFile::append(std::string_view text) {
    if (auto error =
            writeWholeOrCutBack(descriptor_, path_, text, static_cast<std::uint64_t>(written_))) {
        return error;
    }
    // Advances only on success: after records of 300 and 200 bytes it is 500, and a failed third
    // leaves it there for the next append.
    written_ += static_cast<long long>(text.size());
    return std::nullopt;
}

}  // namespace tarn
