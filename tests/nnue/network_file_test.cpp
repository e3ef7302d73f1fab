/*
 * Pins the network file format byte by byte and the exact reason given for refusing a bad file.
 * Small random networks are encoded in memory or written to the temporary directory, then read
 * back or damaged at known offsets and decoded. The read, write and decode calls return an
 * optional fault, so an empty result means success. A last test ties the bytes built into the
 * program to the network file in the source tree.
 */
#include "nnue/network_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "files/text_files.h"
#include "nnue/built_in_network.h"
#include "nnue/random_network.h"

namespace tarn::nnue {
namespace {

// Offsets of the header's fields, as the file format lays them out.
constexpr std::size_t VERSION_AT = 8;
constexpr std::size_t INPUTS_AT = 12;
constexpr std::size_t HIDDEN_AT = 16;
constexpr std::size_t BUCKETS_AT = 20;
constexpr std::size_t ACTIVATION_AT = 24;
constexpr std::size_t QA_AT = 28;
constexpr std::size_t QB_AT = 32;
constexpr std::size_t SCALE_AT = 36;
// The hash is eight bytes wide, unlike the four-byte fields around it, so the next field starts at
// 48.
constexpr std::size_t HASH_AT = 40;
constexpr std::size_t DESCRIPTION_LENGTH_AT = 48;
constexpr std::size_t DESCRIPTION_AT = 52;

// Writes the lowest byte first whatever the machine's own order: 4096 is stored as the bytes 0,
// 16, 0, 0. The four bytes must already exist, as the string is not grown.
void putU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Goes from the highest byte down. Without the unsigned char cast, a byte of 128 or more could
    // be sign-extended and set all the bits above it.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Stores the hash of the payload as it now stands, so that only the edited field is wrong.
void rehash(std::string& bytes) {
    // Uses the length field as it stands after the edit. The start must lie within the bytes or
    // substr throws; even the case with length 5000 starts at 5052, well inside a file of 49547
    // bytes.
    const std::size_t payloadAt = DESCRIPTION_AT + getU32(bytes, DESCRIPTION_LENGTH_AT);
    const std::uint64_t hash = payloadHash(std::string_view(bytes).substr(payloadAt));
    for (int i = 0; i < 8; ++i) bytes[HASH_AT + i] = static_cast<char>((hash >> (8 * i)) & 0xFF);
}

std::string encoded(const Network& network) {
    std::string bytes;
    const auto fault = encodeNetwork(network, bytes);
    // The message is evaluated only when the expectation fails, so an empty optional is never
    // dereferenced here.
    EXPECT_FALSE(fault) << *fault;
    return bytes;
}

void expectSame(const Network& a, const Network& b) {
    EXPECT_EQ(a.hidden, b.hidden);
    EXPECT_EQ(a.buckets, b.buckets);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.inputWeights, b.inputWeights);
    EXPECT_EQ(a.hiddenBiases, b.hiddenBiases);
    EXPECT_EQ(a.outputWeights, b.outputWeights);
    EXPECT_EQ(a.outputBiases, b.outputBiases);
}

TEST(NetworkFile, WritesTheLayoutAndReadsItBack) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "network_file_round_trip.nnue";
    Network written = test::randomNetwork(32, 3, 7);
    // The non-ASCII letters take more than one byte each, so the checks below show that the length
    // field counts bytes, not characters.
    written.description = "made by a test, ünïcode kept";
    ASSERT_FALSE(writeNetworkFile(path, written));

    std::string bytes;
    ASSERT_FALSE(readWholeRegularFile(path, 1 << 22, bytes));
    EXPECT_EQ(bytes.substr(0, 8), "TARNNNUE");
    EXPECT_EQ(getU32(bytes, VERSION_AT), 1u);
    EXPECT_EQ(getU32(bytes, INPUTS_AT), 768u);
    EXPECT_EQ(getU32(bytes, HIDDEN_AT), 32u);
    EXPECT_EQ(getU32(bytes, BUCKETS_AT), 3u);
    EXPECT_EQ(getU32(bytes, DESCRIPTION_LENGTH_AT), written.description.size());
    const std::size_t payloadAt = DESCRIPTION_AT + written.description.size();
    // The payload is 768 rows of 32 input weights, 32 hidden biases, 64 output weights for each of
    // the 3 buckets (32 per side), all int16, then 3 int32 output biases: 49152 + 64 + 384 + 12 =
    // 49612 bytes.
    EXPECT_EQ(bytes.size(), payloadAt + 768 * 32 * 2 + 32 * 2 + 3 * 64 * 2 + 3 * 4);
    // The first input weight, little-endian, opens the payload; the last output bias closes it.
    EXPECT_EQ(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[payloadAt]) |
                                        (static_cast<unsigned char>(bytes[payloadAt + 1]) << 8)),
              written.inputWeights[0]);
    std::int32_t lastBias;
    // memcpy works at any alignment but takes the bytes in the machine's own order, so this
    // comparison holds on a little-endian machine.
    std::memcpy(&lastBias, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(lastBias, written.outputBiases.back());

    Network read;
    ASSERT_FALSE(readNetworkFile(path, read));
    expectSame(read, written);
    EXPECT_EQ(networkHash(read), payloadHash(std::string_view(bytes).substr(payloadAt)));
}

TEST(NetworkFile, FnvHashMatchesItsPublishedValues) {
    // Empty input runs no hashing step, so the result is the 64-bit FNV offset basis. The value
    // for "a" tells FNV-1a from FNV-1, which multiplies before the xor.
    EXPECT_EQ(payloadHash(""), 14695981039346656037ULL);
    EXPECT_EQ(payloadHash("a"), 0xaf63dc4c8601ec8cULL);
    // The digest is the upper 32 bits, the first eight of the sixteen hex digits.
    EXPECT_EQ(shortDigest(0xaf63dc4c8601ec8cULL), "af63dc4c");
}

// One way to spoil a good file: what labels a failure, apply edits the bytes in place, and reason
// is the whole message expected, not a part of it.
struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
    const char* reason;
};

TEST(NetworkFile, RefusesDamagedAndForeignFilesWithOneReason) {
    const auto field = [](std::size_t at, std::uint32_t value) {
        // Captures by value, because the returned function runs long after the call to field has
        // ended.
        return [at, value](std::string& bytes) {
            putU32(bytes, at, value);
            rehash(bytes);
        };
    };
    // The expected reasons also fix the order of the checks. An empty file fails on the magic, not
    // the size, and a file one byte short fails on the size although its hash no longer fits
    // either. Hidden 64 is a legal shape, so it is caught by the size it implies: 52 + 15 + 98304
    // + 128 + 512 + 8 = 99019.
    const Damage cases[] = {
        {"another format", [](std::string& b) { b[3] = 'X'; },
         "wrong magic: not a Tarn network file"},
        {"empty", [](std::string& b) { b.clear(); }, "wrong magic: not a Tarn network file"},
        {"header cut", [](std::string& b) { b.resize(30); },
         "wrong size: 30 bytes, the header gives 52"},
        {"version", field(VERSION_AT, 2), "wrong version: 2, this Tarn reads version 1"},
        {"inputs", field(INPUTS_AT, 769), "wrong shape: inputs 769, expected 768"},
        {"hidden", field(HIDDEN_AT, 48),
         "wrong shape: hidden 48, expected a multiple of 32 up to 2048"},
        {"hidden large", field(HIDDEN_AT, 4096),
         "wrong shape: hidden 4096, expected a multiple of 32 up to 2048"},
        {"no buckets", field(BUCKETS_AT, 0), "wrong shape: output buckets 0, expected 1 to 16"},
        {"buckets", field(BUCKETS_AT, 17), "wrong shape: output buckets 17, expected 1 to 16"},
        {"activation", field(ACTIVATION_AT, 2), "wrong shape: activation 2, expected 1"},
        {"qa", field(QA_AT, 127), "wrong shape: qa 127, expected 255"},
        {"qb", field(QB_AT, 32), "wrong shape: qb 32, expected 64"},
        {"scale", field(SCALE_AT, 600), "wrong shape: scale 600, expected 400"},
        {"description", field(DESCRIPTION_LENGTH_AT, 5000),
         "wrong size: a description of 5000 bytes, at most 4096"},
        {"cut short", [](std::string& b) { b.pop_back(); },
         "wrong size: 49546 bytes, the header gives 49547"},
        {"one more", [](std::string& b) { b.push_back('\0'); },
         "wrong size: 49548 bytes, the header gives 49547"},
        {"hidden twice", field(HIDDEN_AT, 64), "wrong size: 49547 bytes, the header gives 99019"},
        {"a weight", [](std::string& b) { b[DESCRIPTION_AT + 100] ^= 1; },
         "wrong hash: the weights are damaged"},
        {"a hash bit", [](std::string& b) { b[HASH_AT + 7] ^= 1; },
         "wrong hash: the weights are damaged"},
        {"output weight",
         [](std::string& b) {
             // The first output weight of bucket 0 sits after W1 and b1.
             const std::size_t at = b.size() - 2 * (2 * 2 * 32) - 2 * 4;
             // The low byte 128 under a high byte of 0 reads as +128, one past the limit. The new
             // hash lets the decoder get as far as the weight check.
             b[at] = static_cast<char>(128);
             b[at + 1] = 0;
             rehash(b);
         },
         "wrong shape: output weight 128 outside -127..127"},
    };
    Network original = test::randomNetwork(32, 2, 11);
    // The sizes in the table depend on this length and on the shape: 52 + 15 + 49152 + 64 + 256 +
    // 8 = 49547. A change to either means new numbers there.
    original.description = "fifteen bytes..";
    const std::string good = encoded(original);
    ASSERT_EQ(good.size(), 49547u);
    // Differs from the original in shape and weights, so a decoder that filled its target before
    // finding the fault would be caught by expectSame.
    const Network kept = test::randomNetwork(64, 1, 3);
    for (const Damage& damage : cases) {
        std::string bytes = good;
        damage.apply(bytes);
        Network network = kept;
        const auto fault = decodeNetwork(bytes, network);
        ASSERT_TRUE(fault) << damage.what;
        EXPECT_EQ(*fault, damage.reason) << damage.what;
        expectSame(network, kept);
    }
}

TEST(NetworkFile, ReadingNamesTheFileAndWritingRefusesWhatItCannotStore) {
    const std::filesystem::path dir = testing::TempDir();
    Network network;
    const auto missing = readNetworkFile(dir / "no_such.nnue", network);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no_such.nnue"), std::string::npos);

    const std::filesystem::path foreign = dir / "foreign.nnue";
    ASSERT_FALSE(replaceFileOrFail(foreign, "#comment\n1 2 3\n"));
    const auto refused = readNetworkFile(foreign, network);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, foreign.string() + ": wrong magic: not a Tarn network file");

    // Each network breaks one rule: a hidden bias too few for 32 units, an output weight of -128,
    // which fits int16 but not -127..127, and a description one byte over 4096.
    Network lopsided = test::randomNetwork(32, 1, 5);
    lopsided.hiddenBiases.pop_back();
    Network loud = test::randomNetwork(32, 1, 5);
    loud.outputWeights[3] = -128;
    Network chatty = test::randomNetwork(32, 1, 5);
    chatty.description.assign(4097, 'x');
    for (const Network* bad : {&lopsided, &loud, &chatty}) {
        const std::filesystem::path path = dir / "never_written.nnue";
        // A file left by an earlier run would make the exists check fail; removing a path that is
        // not there is no error.
        std::filesystem::remove(path);
        EXPECT_TRUE(writeNetworkFile(path, *bad));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// The program holds networks/default.nnue byte for byte where the repository has one.
TEST(NetworkFile, TheBuiltInNetworkIsTheRepositorysFile) {
    const std::filesystem::path shipped = TARN_SOURCE_DIR "/networks/default.nnue";
    if (!std::filesystem::exists(shipped)) {
        // Without the file in the source tree the program must hold no network bytes at all.
        EXPECT_TRUE(builtInNetworkBytes().empty());
        GTEST_SKIP() << "no network in the repository";
    }
    std::string bytes;
    ASSERT_FALSE(readWholeRegularFile(shipped, 1 << 23, bytes));
    EXPECT_EQ(builtInNetworkBytes(), bytes);
    Network fromFile, builtIn;
    ASSERT_FALSE(readNetworkFile(shipped, fromFile));
    // Loading by the built-in name must give the same network as decoding the file from disk.
    ASSERT_FALSE(loadNetwork(std::string(BUILT_IN_NETWORK_NAME), builtIn));
    expectSame(builtIn, fromFile);
}

}  // namespace
}  // namespace tarn::nnue
