/*
 * Applies AdamW to a range of a parameter array. adamStep works out a step's bias corrections,
 * which adamUpdate can then use for any number of ranges. state.steps is not touched here: the
 * caller counts and passes the step.
 */
#include "training/adam.h"

#include <algorithm>
#include <cmath>

namespace tarn {

AdamStep adamStep(const AdamSettings& settings, std::uint64_t step, float rate) {
    const double t = static_cast<double>(step);
    // Needs a step of 1 or more, as step 0 makes both divisors 0. With beta1 = 0.9, step 1 gives
    // 0.1, which undoes the (1 - beta1) on the first gradient.
    return {rate, static_cast<float>(1.0 - std::pow(double(settings.beta1), t)),
            static_cast<float>(1.0 - std::pow(double(settings.beta2), t))};
}

void adamUpdate(const AdamSettings& settings, const AdamStep& step, const float* gradient,
                float* parameters, AdamState& state, std::size_t begin, std::size_t end,
                float limit) {
    const float beta1 = settings.beta1;
    const float beta2 = settings.beta2;
    for (std::size_t i = begin; i < end; ++i) {
        const float g = gradient[i];
        const float first = beta1 * state.first[i] + (1.0f - beta1) * g;
        const float second = beta2 * state.second[i] + (1.0f - beta2) * g * g;
        state.first[i] = first;
        state.second[i] = second;
        const float corrected = first / step.firstCorrection;
        const float scale = std::sqrt(second / step.secondCorrection) + settings.epsilon;
        float value = parameters[i];
        // The decay stays outside the division by scale, so its pull does not depend on the
        // gradient's size.
        value -= step.rate * (corrected / scale + settings.weightDecay * value);
        parameters[i] = std::clamp(value, -limit, limit);
    }
}

}  // namespace tarn
