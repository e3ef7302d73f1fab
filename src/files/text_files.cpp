#include "files/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace tarn {

namespace {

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

// "cannot write PATH" and errno's text, when `error` is not 0.
std::string cannotWrite(const std::filesystem::path& path, int error) {
    std::string text = "cannot write " + path.string();
    if (error != 0) text += std::string(": ") + std::strerror(error);
    return text;
}

}  // namespace

void warnCannotWrite(const std::filesystem::path& path, int error, std::ostream& warnings) {
    warnings << "warning: " << cannotWrite(path, error) << std::endl;
}

std::optional<std::string> replaceFileOrFail(const std::filesystem::path& path,
                                             std::string_view content) {
    std::string temporary = path.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return cannotWrite(path, errno);
    // mkostemp creates the file for its owner only; the file it replaces was
    // made like any other.
    bool ok = ::fchmod(fd, 0644) == 0;
    // fsync before the rename, so that even a crash of the machine leaves a whole file.
    ok = ok && writeAll(fd, content) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok) return std::nullopt;
    std::remove(temporary.c_str());
    return cannotWrite(path, error);
}

void replaceFile(const std::filesystem::path& path, std::string_view content,
                 std::ostream& warnings) {
    if (const auto reason = replaceFileOrFail(path, content)) {
        warnings << "warning: " << *reason << std::endl;
    }
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO returns at once; fstat then rejects it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> content;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        content.emplace();
        char buffer[4096];
        while (content->size() < limit) {
            const std::size_t wanted = std::min(sizeof buffer, limit - content->size());
            const ssize_t got = ::read(fd, buffer, wanted);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                content.reset();
                break;
            }
            if (got == 0) break;
            content->append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return content;
}

std::optional<std::string> readWholeRegularFile(const std::filesystem::path& path,
                                                std::size_t limit, std::string& content) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return "cannot read " + path.string();
    if (!std::filesystem::is_regular_file(path, error)) {
        return "cannot read " + path.string() + ": not a regular file";
    }
    // One byte more than allowed tells a file at the limit from a larger one.
    std::optional<std::string> text = readRegularFile(path, limit + 1);
    if (!text) return "cannot read " + path.string();
    if (text->size() > limit) {
        return "cannot read " + path.string() + ": larger than " + std::to_string(limit >> 20) +
               " MiB";
    }
    content = std::move(*text);
    return std::nullopt;
}

bool getBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& cut) {
    line.clear();
    cut = false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit) {
            line += static_cast<char>(c);
        } else {
            cut = true;
        }
    }
    in.setstate(std::ios::eofbit);
    if (!any) in.setstate(std::ios::failbit);
    return any;
}

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path,
                                               const std::string& suffix) {
    const std::string kept = path.string() + suffix;
    for (int number = 1; number < 1000; ++number) {
        const std::string name = number == 1 ? kept : kept + '.' + std::to_string(number);
        // link fails on an existing name, where a rename would replace it.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return name;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: the name was free a moment ago.
        std::error_code error;
        if (std::filesystem::exists(name, error) || error) continue;
        if (std::rename(path.c_str(), name.c_str()) == 0) return name;
        return std::nullopt;
    }
    return std::nullopt;
}

void dropByteOrderMark(std::string& line) {
    constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (line.starts_with(UTF8_BYTE_ORDER_MARK)) line.erase(0, UTF8_BYTE_ORDER_MARK.size());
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
