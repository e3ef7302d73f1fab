/*
 * Turns numbers, arrays and texts into raw bytes and back, and hashes bytes. The bytes carry no
 * types and no array lengths, so a reader has to make its calls in the writer's order and with the
 * same types. Nothing here clears `failed` once it is set, so a caller can read a group of values
 * and check once after them.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarn {

static_assert(std::endian::native == std::endian::little,
              "the trainer's files are little-endian, as the machine's numbers");

// Appends numbers and arrays to a binary file's bytes, as the machine holds them.
class ByteWriter {
  public:
    template <typename Number>
    void put(Number value) {
        static_assert(std::is_arithmetic_v<Number>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <typename Number>
    void putArray(const std::vector<Number>& values) {
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(Number));
    }
    // The length goes first as 32 bits, which getText reads back before the bytes.
    void putText(std::string_view text) {
        put(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
    }

    std::string bytes;
};

// Reads what a ByteWriter wrote; a read past the end sets `failed` and gives zeros.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    template <typename Number>
    Number get() {
        Number value{};
        take(&value, sizeof value);
        return value;
    }
    // Fills the vector at its present size, so the caller must resize it first.
    template <typename Number>
    void getArray(std::vector<Number>& values) {
        take(values.data(), values.size() * sizeof(Number));
    }
    std::string getText(std::size_t limit) {
        const auto size = get<std::uint32_t>();
        // After an earlier failure get gives 0, so the text comes back empty and `failed` stays
        // set.
        if (size > limit || size > bytes_.size() - position_) {
            failed = true;
            return {};
        }
        std::string text(bytes_.substr(position_, size));
        position_ += size;
        return text;
    }

    bool atEnd() const { return position_ == bytes_.size(); }
    bool failed = false;

  private:
    void take(void* target, std::size_t size) {
        // position_ never passes the end, so the subtraction cannot wrap, where position_ + size
        // could for a huge size.
        if (failed || size > bytes_.size() - position_) {
            failed = true;
            std::memset(target, 0, size);
            return;
        }
        std::memcpy(target, bytes_.data() + position_, size);
        position_ += size;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

// FNV-1a 64 over bytes.
inline std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    // The cast matters: a negative char would be widened with ones and change the hash's upper
    // bits too.
    for (const char byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 1099511628211ull;
    return hash;
}

}  // namespace tarn
