#include "games/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarn {

namespace {

std::string cannotWrite(const std::filesystem::path& path, int error) {
    return "cannot write " + path.string() + ": " + std::strerror(error);
}

}  // namespace

std::optional<std::string> RecordFile::open(const std::filesystem::path& path,
                                            std::optional<RecordFile>& file) {
    // Emptied only once this run holds the file's lock: a second run on the same
    // file is refused before it can cut the first one's records.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return cannotWrite(path, errno);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) return path.string() + " is being written by another run";
        return cannotWrite(path, error);
    }
    // A device (/dev/null, /dev/full) has nothing to empty.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        ::ftruncate(descriptor, 0) != 0) {
        const int error = errno;
        ::close(descriptor);
        return cannotWrite(path, error);
    }
    file.emplace(RecordFile(path, descriptor));
    return std::nullopt;
}

RecordFile::RecordFile(std::filesystem::path path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(other.descriptor_), written_(other.written_) {
    other.descriptor_ = -1;
}

RecordFile::~RecordFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::string> RecordFile::append(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(descriptor_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            // A device such as /dev/full cannot be cut back; it holds nothing anyway.
            if (::ftruncate(descriptor_, static_cast<off_t>(written_)) == 0)
                ::lseek(descriptor_, static_cast<off_t>(written_), SEEK_SET);
            return cannotWrite(path_, error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    written_ += static_cast<long long>(text.size());
    return std::nullopt;
}

}  // namespace tarn
