#include "training/network_export.h"

#include <gtest/gtest.h>

#include <cstring>

#include "toy_data.h"
#include "training/trainer.h"

namespace tarn::test {
namespace {

// The file as the format lays it out, read field by field.
struct FileReader {
    const std::string& bytes;
    std::size_t at = 0;

    template <typename T>
    T next() {
        T value{};
        EXPECT_LE(at + sizeof value, bytes.size());
        if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    template <typename T>
    std::vector<T> array(std::size_t count) {
        std::vector<T> values(count);
        for (T& value : values) value = next<T>();
        return values;
    }
};

// The quantised evaluation exactly as the engine computes it.
std::int64_t quantisedEvaluation(const QuantisedNetwork& q, const PositionFeatures& position) {
    std::int64_t sum = 0;
    for (int side = 0; side < 2; ++side) {
        for (int h = 0; h < q.hidden; ++h) {
            int accumulator = q.bias[h];
            for (int i = 0; i < position.count; ++i)
                accumulator += q.rows[std::size_t(position.active[side][i]) * q.hidden + h];
            const std::int64_t c = std::clamp(accumulator, 0, NETWORK_QA);
            sum +=
                c * c * q.output[std::size_t(position.bucket) * 2 * q.hidden + side * q.hidden + h];
        }
    }
    return (sum / NETWORK_QA + q.outputBias[position.bucket]) * NETWORK_SCALE /
           (NETWORK_QA * NETWORK_QB);
}

TrainState trainedTiny(int buckets) {
    const TrainingSet set = setOf(materialPositions(3000, 9));
    TrainOptions options;
    options.hidden = 32;
    options.buckets = buckets;
    options.batch = 256;
    options.rate = 0.01f;
    options.epochs = 2;
    TrainState state = startTraining(options, set);
    train(set, state, 2, {});
    return state;
}

TEST(NetworkExport, TheFileReadsBackAsTheQuantisedArrays) {
    const TrainState state = trainedTiny(2);
    const QuantisedNetwork q = quantise(state.network);
    const std::string bytes = networkFileBytes(q, "made in a test");
    FileReader in{bytes};
    EXPECT_EQ(bytes.substr(0, 8), "TARNNNUE");
    in.at = 8;
    const std::uint32_t expected[] = {1, 768, 32, 2, 1, 255, 64, 400};
    for (const std::uint32_t field : expected) EXPECT_EQ(in.next<std::uint32_t>(), field);
    const auto hash = in.next<std::uint64_t>();
    const auto length = in.next<std::uint32_t>();
    EXPECT_EQ(bytes.substr(in.at, length), "made in a test");
    in.at += length;
    std::uint64_t fnv = 14695981039346656037ull;
    for (std::size_t i = in.at; i < bytes.size(); ++i)
        fnv = (fnv ^ static_cast<std::uint8_t>(bytes[i])) * 1099511628211ull;
    EXPECT_EQ(hash, fnv);
    EXPECT_EQ(in.array<std::int16_t>(768 * 32), q.rows);
    EXPECT_EQ(in.array<std::int16_t>(32), q.bias);
    EXPECT_EQ(in.array<std::int16_t>(2 * 64), q.output);
    EXPECT_EQ(in.array<std::int32_t>(2), q.outputBias);
    EXPECT_EQ(in.at, bytes.size());
    for (const std::int16_t weight : q.output) EXPECT_LE(std::abs(weight), 127);
    // The rounding itself: a weight of 0.5 / 255 rounds away from zero.
    EXPECT_EQ(q.rows[5], static_cast<std::int16_t>(std::lround(state.network.values[5] * 255)));
}

TEST(NetworkExport, FloatAndQuantisedEvaluationsAgree) {
    const TrainState state = trainedTiny(4);
    const QuantisedNetwork q = quantise(state.network);
    double worst = 0;
    for (const PackedPosition& record : materialPositions(300, 10)) {
        const PositionFeatures position = featuresOf(record, 4);
        const double floating = state.network.evaluate(position) * NETWORK_SCALE;
        const auto quantised = static_cast<double>(quantisedEvaluation(q, position));
        worst = std::max(worst, std::abs(floating - quantised) - 0.02 * std::abs(floating));
    }
    // An output weight moves by up to 1/128 in rounding to QB = 64: over 64 units
    // that is some 20 centipawns at worst, whatever the evaluation's size.
    EXPECT_LT(worst, 30.0);
}

TEST(NetworkExport, ALongDescriptionIsCutAtACharacter) {
    const QuantisedNetwork q = quantise(FloatNetwork(32, 1));
    std::string description(4095, 'x');
    description += "\xC3\xA9";  // é across the 4096-byte limit
    const std::string bytes = networkFileBytes(q, description);
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 48, 4);
    EXPECT_EQ(length, 4095u);
}

}  // namespace
}  // namespace tarn::test
