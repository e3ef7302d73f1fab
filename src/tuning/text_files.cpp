#include "tuning/text_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace tarn {

namespace {

// One line on the warning stream, naming the file and why.
void warnCannotWrite(const std::filesystem::path& path, int error, std::ostream& warnings) {
    warnings << "warning: cannot write " << path.string();
    if (error != 0) warnings << ": " << std::strerror(error);
    warnings << std::endl;
}

// Writes all of content to fd, retrying short writes; false with errno set on failure.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void replaceFile(const std::filesystem::path& path, std::string_view content,
                 std::ostream& warnings) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        warnCannotWrite(path, errno, warnings);
        return;
    }
    // fsync before the rename, so that even a crash of the machine leaves a whole file.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        warnCannotWrite(path, error, warnings);
    }
}

void appendToFile(const std::filesystem::path& path, std::string_view content,
                  std::ostream& warnings) {
    errno = 0;
    std::ofstream file(path, std::ios::app);
    if (file) file << content << std::flush;
    if (!file) warnCannotWrite(path, errno, warnings);
}

bool endsMidLine(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() <= 0) return false;
    file.seekg(-1, std::ios::end);
    char last = '\n';
    file.get(last);
    return file && last != '\n';
}

std::ofstream openLog(const std::filesystem::path& path, std::ios::openmode mode,
                      std::ostream& warnings) {
    errno = 0;
    std::ofstream file(path, mode | std::ios::out);
    if (!file) warnCannotWrite(path, errno, warnings);
    return file;
}

void closeLog(std::ofstream& log, const std::filesystem::path& path, std::ostream& warnings) {
    if (!log.is_open()) return;  // openLog has warned already
    errno = 0;
    log.close();  // fails too when an earlier write or flush did
    if (!log) warnCannotWrite(path, errno, warnings);
}

}  // namespace tarn
