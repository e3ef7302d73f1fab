/*
 * Checks that the AVX2 and AVX-512 kernels return exactly the integers the portable ones do. One
 * test feeds raw arrays to update and activatedDot, the other compares whole evaluations over
 * positions from random games. The portable set is the reference, and the generators have fixed
 * seeds, so the same inputs come back on the next run. A machine with neither wide set skips both
 * tests.
 */
#include "nnue/kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "nnue/network_evaluator.h"
#include "nnue/random_network.h"
#include "support/test_support.h"

namespace tarn::nnue {
namespace {

// A getter returns null when its set cannot be used here, so the list holds usable sets only; an
// empty list makes the macro below skip the test.
std::vector<const Kernels*> wideKernels() {
    std::vector<const Kernels*> sets;
    if (const Kernels* k = avx2Kernels()) sets.push_back(k);
    if (const Kernels* k = avx512Kernels()) sets.push_back(k);
    return sets;
}

// Runs the test body for every wide set this processor has, or skips.
#define FOR_EACH_WIDE_SET(kernels)                                                   \
    if (wideKernels().empty()) GTEST_SKIP() << "no AVX2 or AVX-512 on this machine"; \
    for (const Kernels* kernels : wideKernels())

std::vector<std::int16_t> randomValues(std::mt19937& random, int count, int low, int high) {
    std::vector<std::int16_t> values(static_cast<std::size_t>(count));
    for (auto& v : values)
        v = static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    return values;
}

TEST(Kernels, WideSetsGiveThePortableIntegersAtTheExtremes) {
    std::mt19937 random(42);
    FOR_EACH_WIDE_SET(kernels) {
        SCOPED_TRACE(kernels->name);
        for (const int count : {32, 64, 1024, 2048}) {
            // Full int16 range: updates wrap, and the clamp cuts both ends.
            const auto from = randomValues(random, count, -32768, 32767);
            const auto a = randomValues(random, count, -32768, 32767);
            const auto b = randomValues(random, count, -32768, 32767);
            // b is both added and removed, so with wrapping int16 sums the result is from + a
            // modulo 65536. A kernel that saturated on the way would end elsewhere.
            const std::int16_t* added[] = {a.data(), b.data()};
            const std::int16_t* removed[] = {b.data()};
            std::vector<std::int16_t> wide(from.size()), portable(from.size());
            kernels->update(wide.data(), from.data(), added, 2, removed, 1, count);
            portableKernels().update(portable.data(), from.data(), added, 2, removed, 1, count);
            EXPECT_EQ(wide, portable);

            const auto weights = randomValues(random, count, -127, 127);
            EXPECT_EQ(kernels->activatedDot(from.data(), weights.data(), count),
                      portableKernels().activatedDot(from.data(), weights.data(), count));
        }
        // The largest sum the format allows: every value clamped to QA, every weight 127,
        // far beyond int32.
        const std::vector<std::int16_t> saturated(2048, 1000), heaviest(2048, 127);
        // Each of the 2048 terms is 255 * 255 * 127 = 8258175, together 16912742400, nearly eight
        // times the int32 maximum. Starting the product from an int64_t keeps the expected value
        // from overflowing as well.
        EXPECT_EQ(kernels->activatedDot(saturated.data(), heaviest.data(), 2048),
                  std::int64_t{2048} * QA * QA * 127);
    }
}

TEST(Kernels, WideSetsEvaluateRandomNetworksAsThePortableOne) {
    std::mt19937 random(9);
    FOR_EACH_WIDE_SET(kernels) {
        SCOPED_TRACE(kernels->name);
        for (const int hidden : {32, 96, 512}) {
            const Network net = test::randomNetwork(hidden, 8, static_cast<std::uint32_t>(hidden));
            const NetworkEvaluator fast(net, *kernels);
            const NetworkEvaluator reference(net, portableKernels());
            test::RandomGameHooks hooks;
            // A failed ASSERT_EQ returns from this lambda only, not from the test body.
            hooks.position = [&](Board& board) {
                ASSERT_EQ(fast.evaluate(board), reference.evaluate(board));
            };
            test::walkRandomGames(random, 4, 120, hooks);
        }
    }
}

}  // namespace
}  // namespace tarn::nnue
