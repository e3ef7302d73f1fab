#pragma once

#include <array>
#include <cstdint>

namespace tarn {

// One step of SplitMix64: spreads a seed or an index over 64 bits.
constexpr std::uint64_t splitMix64(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The trainer's generator (xoshiro256**): a state of four words that a
// checkpoint stores, and the same numbers on every machine and library.
class RandomStream {
  public:
    using State = std::array<std::uint64_t, 4>;

    explicit RandomStream(std::uint64_t seed) {
        for (std::uint64_t& word : state_) {
            seed = splitMix64(seed);
            word = seed;
        }
    }
    explicit RandomStream(const State& state) : state_(state) {}

    const State& state() const { return state_; }

    std::uint64_t next() {
        const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = rotate(state_[3], 45);
        return result;
    }

    // Uniform in [0, bound), bound > 0: the draws below the remainder's threshold are
    // redrawn, so that every value is equally likely.
    std::uint64_t below(std::uint64_t bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        for (;;) {
            const std::uint64_t draw = next();
            if (draw >= threshold) return draw % bound;
        }
    }

    // Uniform in [-1, 1).
    double symmetric() { return static_cast<double>(next() >> 11) * 0x1.0p-52 - 1.0; }

  private:
    static constexpr std::uint64_t rotate(std::uint64_t x, int k) {
        return (x << k) | (x >> (64 - k));
    }

    State state_{};
};

}  // namespace tarn
