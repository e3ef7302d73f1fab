#include "files/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarn {

std::string cannotWriteReason(const std::filesystem::path& path, int error) {
    return "cannot write " + path.string() + ": " + std::strerror(error);
}

std::optional<std::string> openHeldFile(const std::filesystem::path& path, int& descriptor) {
    // Non-blocking, so that a FIFO without a reader fails at once instead of waiting.
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno == ENXIO) {
        return "cannot write " + path.string() + ": not a regular file";
    }
    if (descriptor < 0) return cannotWriteReason(path, errno);
    struct stat status {};
    std::optional<std::string> problem;
    if (::fstat(descriptor, &status) != 0 || ::fcntl(descriptor, F_SETFL, 0) != 0) {
        problem = cannotWriteReason(path, errno);
    } else if (!S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode)) {
        // A FIFO with a reader, a socket: a run's records belong in a file.
        problem = "cannot write " + path.string() + ": not a regular file";
    } else if (S_ISREG(status.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Only a file is held: runs writing /dev/null or /dev/full at once share no records.
        problem = errno == EWOULDBLOCK ? path.string() + " is being written by another run"
                                       : cannotWriteReason(path, errno);
    }
    if (!problem) return std::nullopt;
    ::close(descriptor);
    descriptor = -1;
    return problem;
}

std::optional<std::string> writeWholeOrCutBack(int descriptor, const std::filesystem::path& path,
                                               std::string_view bytes, std::uint64_t keptSize) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            // A device such as /dev/full cannot be cut back; it holds nothing anyway.
            if (::ftruncate(descriptor, static_cast<off_t>(keptSize)) == 0)
                ::lseek(descriptor, static_cast<off_t>(keptSize), SEEK_SET);
            return cannotWriteReason(path, error);
        }
        done += static_cast<std::size_t>(wrote);
    }
    return std::nullopt;
}

}  // namespace tarn
