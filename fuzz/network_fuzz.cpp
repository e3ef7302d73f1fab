// The network file reader on arbitrary bytes, the hash made right first so that
// the checks behind it are reached too; a network it accepts must write back to the
// same bytes and score a position alike on every set of kernels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/board.h"
#include "fuzz_support.h"
#include "nnue/network_evaluator.h"
#include "nnue/network_file.h"

using tarn::fuzz::require;

namespace {

constexpr std::size_t HASH_AT = 40;
constexpr std::size_t DESCRIPTION_LENGTH_AT = 48;
constexpr std::size_t DESCRIPTION_AT = 52;

// Stores the hash of whatever follows the description, where the header says it starts.
void rehash(std::string& bytes) {
    if (bytes.size() < DESCRIPTION_AT) return;
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(bytes[DESCRIPTION_LENGTH_AT + i]);
    if (length > bytes.size() - DESCRIPTION_AT) return;
    const std::uint64_t hash =
        tarn::nnue::payloadHash(std::string_view(bytes).substr(DESCRIPTION_AT + length));
    for (int i = 0; i < 8; ++i) bytes[HASH_AT + i] = static_cast<char>((hash >> (8 * i)) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tarn::nnue::Network network;
    if (tarn::nnue::decodeNetwork(bytes, network)) {
        rehash(bytes);
        if (tarn::nnue::decodeNetwork(bytes, network)) return 0;
    }
    std::string written;
    require(!tarn::nnue::encodeNetwork(network, written));
    require(written == bytes);

    static const tarn::Board board;
    const int portable =
        tarn::nnue::NetworkEvaluator(network, tarn::nnue::portableKernels()).evaluate(board);
    require(tarn::nnue::NetworkEvaluator(network).evaluate(board) == portable);
    return 0;
}
