#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

// AdamW's settings.
struct AdamSettings {
    float beta1 = 0.9f;
    float beta2 = 0.999f;
    float epsilon = 1e-8f;
    // Decoupled weight decay, per unit of learning rate.
    float weightDecay = 0.0f;
};

// AdamW's moments for an array of parameters and its count of steps.
struct AdamState {
    std::vector<float> first;
    std::vector<float> second;
    std::uint64_t steps = 0;

    explicit AdamState(std::size_t size = 0) : first(size, 0.0f), second(size, 0.0f) {}
};

// One step's bias corrections, 1 - beta^t, for step t (from 1).
struct AdamStep {
    float rate;
    float firstCorrection;
    float secondCorrection;
};
AdamStep adamStep(const AdamSettings& settings, std::uint64_t step, float rate);

// Moves parameters [begin, end) by their gradient; each element on its own,
// so that ranges may go to different threads. Every parameter is then held in
// [-limit, limit].
void adamUpdate(const AdamSettings& settings, const AdamStep& step, const float* gradient,
                float* parameters, AdamState& state, std::size_t begin, std::size_t end,
                float limit);

}  // namespace tarn
