/*
 * Converts networks to and from a little-endian file image of header, description and payload, and
 * loads them from disk or from the bytes built into the program. Encoding checks the shape and
 * weights before it writes a byte; decoding checks magic, version, shape, size and hash in that
 * order before it unpacks the arrays. Failures travel up as an optional reason, with an empty
 * optional meaning success. payloadOf and decodeNetwork must keep the same array order, since the
 * file does not name its parts.
 */
#include "nnue/network_file.h"

#include <cstdio>
#include <cstring>

#include "files/text_files.h"
#include "nnue/built_in_network.h"

namespace tarn::nnue {

namespace {

constexpr char MAGIC[8] = {'T', 'A', 'R', 'N', 'N', 'N', 'U', 'E'};
// Magic, eight uint32 fields, the hash and the description's length.
constexpr std::size_t HEADER_BYTES = 8 + 8 * 4 + 8 + 4;

// For 32 hidden and 1 bucket this is 49152 + 64 + 128 + 4 = 49348 bytes. Output biases take four
// bytes each, the other values two.
std::size_t payloadBytes(std::size_t hidden, std::size_t buckets) {
    return INPUTS * hidden * 2 + hidden * 2 + buckets * 2 * hidden * 2 + buckets * 4;
}

// The same sum as payloadBytes at the greatest shape, plus the header and the longest description:
// 3285108 bytes. A change to the layout has to be made in both.
constexpr std::size_t MAX_FILE_BYTES = HEADER_BYTES + MAX_DESCRIPTION + INPUTS * MAX_HIDDEN * 2 +
                                       MAX_HIDDEN * 2 + MAX_BUCKETS * 2 * MAX_HIDDEN * 2 +
                                       MAX_BUCKETS * 4;

// Writes sizeof(T) bytes, lowest first, whatever the byte order of the machine. An int16 of -2
// becomes 0xFFFE and is stored as FE FF. The type of the argument sets the width in the file,
// which is why callers cast.
template <typename T>
void put(std::string& out, T value) {
    using Unsigned = std::make_unsigned_t<T>;
    const auto bits = static_cast<Unsigned>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <typename T, typename Allocator>
void putAll(std::string& out, const std::vector<T, Allocator>& values) {
    for (const T value : values) put(out, value);
}

// Reads little-endian values from the front of a byte view.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // Checks no bounds: the caller must know that sizeof(T) bytes remain. decodeNetwork tests the
    // header's length before the first call and the exact total before the arrays. Each byte
    // passes through unsigned char so that one above 127 does not spread sign bits over the
    // others.
    template <typename T>
    T take() {
        using Unsigned = std::make_unsigned_t<T>;
        Unsigned bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Unsigned>(
                bits |
                static_cast<Unsigned>(
                    static_cast<Unsigned>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i)));
        at_ += sizeof(T);
        return static_cast<T>(bits);
    }
    template <typename T, typename Allocator>
    void takeAll(std::vector<T, Allocator>& values, std::size_t count) {
        values.resize(count);
        for (T& value : values) value = take<T>();
    }
    // The result is a view into the caller's bytes and must be copied if it is to outlive them.
    std::string_view takeBytes(std::size_t count) {
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The bytes that are both hashed and stored. The description is not among them.
std::string payloadOf(const Network& network) {
    std::string payload;
    payload.reserve(payloadBytes(static_cast<std::size_t>(network.hidden),
                                 static_cast<std::size_t>(network.buckets)));
    putAll(payload, network.inputWeights);
    putAll(payload, network.hiddenBiases);
    putAll(payload, network.outputWeights);
    putAll(payload, network.outputBiases);
    return payload;
}

// The SIMD paths multiply clamped sums by output weights in int16, which the
// weights' range keeps exact.
std::optional<std::string> outputWeightFault(const Network& network) {
    for (const std::int16_t weight : network.outputWeights) {
        // Both limits are allowed. At the limit 255 * 127 = 32385 fits int16, whereas a weight of
        // 129 would give 32895 and wrap in the vector kernels.
        if (weight < -MAX_OUTPUT_WEIGHT || weight > MAX_OUTPUT_WEIGHT)
            return "wrong shape: output weight " + std::to_string(weight) + " outside -" +
                   std::to_string(MAX_OUTPUT_WEIGHT) + ".." + std::to_string(MAX_OUTPUT_WEIGHT);
    }
    return std::nullopt;
}

// Checks a network before encoding. The hidden and bucket counts come first because a negative one
// would turn into a huge size in the casts below.
std::optional<std::string> shapeFault(const Network& network) {
    if (!validHidden(network.hidden))
        return "hidden size " + std::to_string(network.hidden) + " is not a multiple of " +
               std::to_string(HIDDEN_STEP) + " up to " + std::to_string(MAX_HIDDEN);
    if (!validBuckets(network.buckets))
        return "output buckets " + std::to_string(network.buckets) + " not in 1.." +
               std::to_string(MAX_BUCKETS);
    const auto h = static_cast<std::size_t>(network.hidden);
    const auto b = static_cast<std::size_t>(network.buckets);
    if (network.inputWeights.size() != INPUTS * h || network.hiddenBiases.size() != h ||
        network.outputWeights.size() != b * 2 * h || network.outputBiases.size() != b)
        return std::string("the weight arrays do not match the shape");
    if (auto fault = outputWeightFault(network)) return fault;
    if (network.description.size() > MAX_DESCRIPTION)
        return "description of " + std::to_string(network.description.size()) + " bytes, at most " +
               std::to_string(MAX_DESCRIPTION);
    return std::nullopt;
}

std::string wrongShape(const char* field, std::uint32_t value, const std::string& wanted) {
    return "wrong shape: " + std::string(field) + " " + std::to_string(value) + ", expected " +
           wanted;
}

// The first field of the header that this reader cannot run, as the reason.
std::optional<std::string> headerFault(std::uint32_t inputs, std::uint32_t hidden,
                                       std::uint32_t buckets, std::uint32_t activation,
                                       std::uint32_t qa, std::uint32_t qb, std::uint32_t scale) {
    if (inputs != INPUTS) return wrongShape("inputs", inputs, std::to_string(INPUTS));
    if (!validHidden(hidden))
        return wrongShape("hidden", hidden,
                          "a multiple of " + std::to_string(HIDDEN_STEP) + " up to " +
                              std::to_string(MAX_HIDDEN));
    if (!validBuckets(buckets))
        return wrongShape("output buckets", buckets, "1 to " + std::to_string(MAX_BUCKETS));
    if (activation != ACTIVATION_SCRELU)
        return wrongShape("activation", activation, std::to_string(ACTIVATION_SCRELU));
    if (qa != QA) return wrongShape("qa", qa, std::to_string(QA));
    if (qb != QB) return wrongShape("qb", qb, std::to_string(QB));
    if (scale != SCALE) return wrongShape("scale", scale, std::to_string(SCALE));
    return std::nullopt;
}

std::string wrongSize(std::size_t actual, std::size_t expected) {
    return "wrong size: " + std::to_string(actual) + " bytes, the header gives " +
           std::to_string(expected);
}

}  // namespace

std::uint64_t payloadHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    // The order of xor and multiply defines the hash, and the multiplication is meant to wrap at
    // 64 bits. Without the unsigned cast, a negative char would also flip the upper bits. No bytes
    // at all give the starting value.
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string shortDigest(std::uint64_t hash) {
    // Sixteen digits and the terminator. Zero padding keeps the width fixed, so the first eight
    // characters are the upper 32 bits; a hash of 1 gives 00000000.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text, 8);
}

// Serialises all the weights again on each call, so it costs time and memory in proportion to the
// network. Two networks that differ just in their description have the same hash.
std::uint64_t networkHash(const Network& network) {
    return payloadHash(payloadOf(network));
}

std::optional<std::string> encodeNetwork(const Network& network, std::string& bytes) {
    if (auto fault = shapeFault(network)) return fault;
    const std::string payload = payloadOf(network);
    // Built aside and moved into bytes at the end, so the caller's string keeps its contents on a
    // fault.
    std::string out(MAGIC, sizeof MAGIC);
    // From here the fields must follow the order in which decodeNetwork takes them.
    put(out, FILE_VERSION);
    put(out, static_cast<std::uint32_t>(INPUTS));
    put(out, static_cast<std::uint32_t>(network.hidden));
    put(out, static_cast<std::uint32_t>(network.buckets));
    put(out, ACTIVATION_SCRELU);
    put(out, static_cast<std::uint32_t>(QA));
    put(out, static_cast<std::uint32_t>(QB));
    put(out, static_cast<std::uint32_t>(SCALE));
    put(out, payloadHash(payload));
    // Without the cast, a 64-bit size would take eight bytes and shift all that follows.
    put(out, static_cast<std::uint32_t>(network.description.size()));
    out += network.description;
    out += payload;
    bytes = std::move(out);
    return std::nullopt;
}

std::optional<std::string> decodeNetwork(std::string_view bytes, Network& network) {
    // Fewer than eight bytes count as wrong magic; a file that has the magic but stops inside the
    // 52-byte header is a wrong size.
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        return std::string("wrong magic: not a Tarn network file");
    if (bytes.size() < HEADER_BYTES) return wrongSize(bytes.size(), HEADER_BYTES);
    // The reader starts just past the magic, at the version.
    Reader in(bytes.substr(sizeof MAGIC));
    const auto version = in.take<std::uint32_t>();
    if (version != FILE_VERSION)
        return "wrong version: " + std::to_string(version) + ", this Tarn reads version " +
               std::to_string(FILE_VERSION);
    const auto inputs = in.take<std::uint32_t>();
    const auto hidden = in.take<std::uint32_t>();
    const auto buckets = in.take<std::uint32_t>();
    const auto activation = in.take<std::uint32_t>();
    const auto qa = in.take<std::uint32_t>();
    const auto qb = in.take<std::uint32_t>();
    const auto scale = in.take<std::uint32_t>();
    if (auto fault = headerFault(inputs, hidden, buckets, activation, qa, qb, scale)) return fault;
    const auto hash = in.take<std::uint64_t>();
    const auto descriptionLength = in.take<std::uint32_t>();
    // Bounds the length before it enters the expected size.
    if (descriptionLength > MAX_DESCRIPTION)
        return "wrong size: a description of " + std::to_string(descriptionLength) +
               " bytes, at most " + std::to_string(MAX_DESCRIPTION);
    const std::size_t expected = HEADER_BYTES + descriptionLength + payloadBytes(hidden, buckets);
    // The size must match exactly, so trailing bytes are refused as well as missing ones. This
    // also guarantees that the reads below stay inside the view.
    if (bytes.size() != expected) return wrongSize(bytes.size(), expected);
    // The hash covers the payload alone; a changed description of the same length is not noticed.
    if (payloadHash(bytes.substr(HEADER_BYTES + descriptionLength)) != hash)
        return std::string("wrong hash: the weights are damaged");

    // Filled aside so that the output weight check can still fail without touching the caller's
    // network.
    Network read;
    read.hidden = static_cast<int>(hidden);
    read.buckets = static_cast<int>(buckets);
    read.description = std::string(in.takeBytes(descriptionLength));
    in.takeAll(read.inputWeights, INPUTS * static_cast<std::size_t>(hidden));
    in.takeAll(read.hiddenBiases, hidden);
    in.takeAll(read.outputWeights, static_cast<std::size_t>(buckets) * 2 * hidden);
    in.takeAll(read.outputBiases, buckets);
    if (auto fault = outputWeightFault(read)) return fault;
    network = std::move(read);
    return std::nullopt;
}

std::optional<std::string> writeNetworkFile(const std::filesystem::path& path,
                                            const Network& network) {
    std::string bytes;
    if (auto fault = encodeNetwork(network, bytes))
        return "cannot write " + path.string() + ": " + *fault;
    return replaceFileOrFail(path, bytes);
}

std::optional<std::string> readNetworkFile(const std::filesystem::path& path, Network& network) {
    std::string bytes;
    // One byte beyond the largest network, so that an oversized file reads as the wrong size.
    if (auto fault = readWholeRegularFile(path, MAX_FILE_BYTES + 1, bytes)) return fault;
    // The decoder sees just bytes, so the path is added to its reason here.
    if (auto fault = decodeNetwork(bytes, network)) return path.string() + ": " + *fault;
    return std::nullopt;
}

std::optional<std::string> loadNetwork(const std::string& name, Network& network) {
    const std::string_view builtIn = builtInNetworkBytes();
    // When the program holds no built-in network, even the built-in name is tried as a file path.
    if (name == BUILT_IN_NETWORK_NAME && !builtIn.empty()) {
        if (auto fault = decodeNetwork(builtIn, network)) return "built-in " + name + ": " + *fault;
        return std::nullopt;
    }
    return readNetworkFile(name, network);
}

std::string networkSummary(const std::string& name, const Network& network) {
    // Gives a line such as "x (32 hidden, 1 bucket, hash 0123abcd)". The digest is computed from
    // the weights each time.
    return name + " (" + std::to_string(network.hidden) + " hidden, " +
           std::to_string(network.buckets) + (network.buckets == 1 ? " bucket" : " buckets") +
           ", hash " + shortDigest(networkHash(network)) + ")";
}

}  // namespace tarn::nnue
