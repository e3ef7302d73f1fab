/*
 * Turns messages into length-prefixed frames and back over a file descriptor. The receiver must
 * keep the same FrameReader for the whole stream, because one read can bring in more than the
 * frame readFrame returns and the surplus waits in the reader's buffer. Once a header is bad the
 * reader stays broken, since nothing marks where the next frame would begin.
 */
#include "workers/frames.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace tarn {

std::string frameOf(std::string_view message) {
    std::string frame = std::to_string(message.size());
    frame += '\n';
    frame += message;
    return frame;
}

bool writeAllBytes(int fd, std::string_view bytes) {
    bool socket = true;
    while (!bytes.empty()) {
        // MSG_NOSIGNAL exists only for sockets, so send is tried first; a pipe answers ENOTSOCK
        // once and the rest of the call uses write.
        const ssize_t written = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                       : ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOTSOCK && socket) {
                socket = false;
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> FrameReader::next() {
    if (broken_) return std::nullopt;
    const std::size_t lineEnd = buffer_.find('\n');
    if (lineEnd == std::string::npos) {
        // A header is at most 20 digits.
        if (buffer_.size() > 20) broken_ = true;
        return std::nullopt;
    }
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(buffer_.data(), buffer_.data() + lineEnd, length);
    if (error != std::errc{} || end != buffer_.data() + lineEnd || length > MAX_FRAME) {
        broken_ = true;
        return std::nullopt;
    }
    // The header stays buffered until its body is whole and is parsed again next time: "5\nab"
    // waits, while "5\nabcde7" gives "abcde" and keeps "7".
    if (buffer_.size() - lineEnd - 1 < length) return std::nullopt;
    std::string message = buffer_.substr(lineEnd + 1, length);
    buffer_.erase(0, lineEnd + 1 + length);
    return message;
}

std::optional<std::string> readFrame(int fd, FrameReader& reader) {
    char chunk[65536];
    for (;;) {
        if (auto message = reader.next()) return message;
        if (reader.broken()) return std::nullopt;
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        reader.add(std::string_view(chunk, static_cast<std::size_t>(got)));
    }
}

}  // namespace tarn
