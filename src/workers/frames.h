#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// Messages on a byte stream (a pipe or a socket): the length in decimal and a
// line end, then the bytes.
inline constexpr std::size_t MAX_FRAME = 64u << 20;

// The frame of one message.
std::string frameOf(std::string_view message);

// Writes all of the bytes, retrying short writes; false when the other end is gone.
// A closed socket gives an error here, never SIGPIPE.
bool writeAllBytes(int fd, std::string_view bytes);

// Collects bytes as they arrive and cuts them into messages.
class FrameReader {
  public:
    void add(std::string_view bytes) { buffer_ += bytes; }
    // The next whole message, or nothing until more bytes arrive.
    std::optional<std::string> next();
    // A header that is not a length, or one beyond MAX_FRAME: the stream is broken.
    bool broken() const { return broken_; }

  private:
    std::string buffer_;
    bool broken_ = false;
};

// Blocks for the next message on fd; nothing at the end of the stream or on an error.
std::optional<std::string> readFrame(int fd, FrameReader& reader);

}  // namespace tarn
