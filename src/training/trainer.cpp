/*
 * Trains the float network on the records of a TrainingSet, epoch by epoch. startTraining builds a
 * fresh TrainState; train shuffles the training records, hands them to BatchStep batch by batch
 * and closes each epoch with heldOutLoss. BatchStep computes one gradient per chunk, then adds the
 * chunks up and applies the sum over separate parameter ranges. All progress lives in the
 * TrainState, so train can be called again with a saved one and goes on at the next batch.
 */
#include "training/trainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "training/parallel_tasks.h"

namespace tarn {

namespace {

// The first layer stays within what 32 active rows and a bias can add up to in
// the engine's int16 accumulators; the output weights within the quantised
// clamp, so that the float and quantised models stay close.
constexpr float FIRST_LAYER_LIMIT = 32000.0f / (nnue::QA * (MAX_ACTIVE + 1));
constexpr float OUTPUT_LIMIT = 127.0f / nnue::QB;
constexpr float OUTPUT_BIAS_LIMIT = 1000.0f;

constexpr std::size_t HELD_OUT_BLOCK = 4096;
constexpr int ROWS_PER_TASK = 16;
// The division has to be exact: update covers ROW_TASKS * ROWS_PER_TASK rows, and rows left over
// would belong to no task.
constexpr int ROW_TASKS = nnue::INPUTS / ROWS_PER_TASK;

// The training records' indices in file order, the held-out ones left out.
std::vector<std::uint32_t> trainingIndices(const TrainingSet& set, const TrainOptions& options,
                                           bool held) {
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < set.records.size(); ++i) {
        // The index counts the records kept in the set, not those in the files, so a change in
        // what is kept shifts later records and may change their side.
        if (heldOut(options.seed, i, options.heldOutPercent) == held)
            indices.push_back(static_cast<std::uint32_t>(i));
    }
    return indices;
}

// Fisher-Yates from the back: slot i - 1 swaps with a random slot below i, itself included. The
// result depends only on the incoming order and the generator's state, which lets train rebuild an
// epoch's order.
void shuffle(std::vector<std::uint32_t>& order, RandomStream& random) {
    for (std::size_t i = order.size(); i > 1; --i) {
        const std::size_t j = random.below(i);
        std::swap(order[i - 1], order[j]);
    }
}

// One batch's gradient over fixed chunks, then AdamW over the parameters in
// ranges that the threads share out.
class BatchStep {
  public:
    BatchStep(const TrainingSet& set, TrainState& state, int threads)
        : set_(set), state_(state), threads_(threads), total_(state.network.size()) {
        chunks_.reserve(BATCH_CHUNKS);
        for (int c = 0; c < BATCH_CHUNKS; ++c) chunks_.emplace_back(state.network);
    }

    // The summed loss of the batch's positions.
    double run(const std::uint32_t* indices, std::size_t count, float rate,
               const AdamSettings& adam) {
        gradients(indices, count);
        // The count goes up before adamStep reads it, so the number passed already includes this
        // batch.
        ++state_.adam.steps;
        const AdamStep step = adamStep(adam, state_.adam.steps, rate);
        runTasks(ROW_TASKS + 1, threads_, [&](std::size_t task) { update(task, adam, step); });
        double loss = 0.0;
        for (const ChunkGradient& chunk : chunks_) loss += chunk.loss;
        return loss;
    }

  private:
    void gradients(const std::uint32_t* indices, std::size_t count) {
        // Rounded up so that the chunks cover the whole batch; the last ones may stay empty. With
        // count 100 the size is 4: chunks 0 to 24 take four positions each, and chunk 25 starts at
        // 100, where its loop ends at once.
        const std::size_t size = (count + BATCH_CHUNKS - 1) / BATCH_CHUNKS;
        // Dividing by the batch's own count averages a short last batch correctly too; count must
        // not be 0.
        const float weight = 1.0f / static_cast<float>(count);
        const TrainOptions& options = state_.options;
        // Each task writes only its own chunk, and the network is not changed until all gradients
        // are done.
        runTasks(BATCH_CHUNKS, threads_, [&](std::size_t c) {
            ChunkGradient& chunk = chunks_[c];
            chunk.clear(state_.network);
            const std::size_t end = std::min(count, (c + 1) * size);
            for (std::size_t i = c * size; i < end; ++i) {
                chunk.add(state_.network, featuresOf(set_.records[indices[i]], options.buckets),
                          options.loss, weight);
            }
        });
    }

    // Task t < ROW_TASKS: a range of first-layer rows; the last: everything after them.
    void update(std::size_t task, const AdamSettings& adam, const AdamStep& step) {
        FloatNetwork& network = state_.network;
        const std::size_t hidden = network.hidden();
        if (task < ROW_TASKS) {
            for (std::size_t row = task * ROWS_PER_TASK; row < (task + 1) * ROWS_PER_TASK; ++row) {
                const std::size_t begin = row * hidden;
                std::fill_n(total_.begin() + std::ptrdiff_t(begin), hidden, 0.0f);
                for (const ChunkGradient& chunk : chunks_) {
                    if (chunk.touchedRows[row]) sum(chunk, begin, begin + hidden);
                }
                // Runs for every row, even one that no chunk touched: the gradient is then zero,
                // but the optimiser still gets its turn.
                adamUpdate(adam, step, total_.data(), network.values.data(), state_.adam, begin,
                           begin + hidden, FIRST_LAYER_LIMIT);
            }
            return;
        }
        // These parameters are summed in one go but updated in three ranges, because the limits
        // differ.
        std::fill(total_.begin() + std::ptrdiff_t(network.biasOffset()), total_.end(), 0.0f);
        for (const ChunkGradient& chunk : chunks_) sum(chunk, network.biasOffset(), network.size());
        float* values = network.values.data();
        adamUpdate(adam, step, total_.data(), values, state_.adam, network.biasOffset(),
                   network.outputOffset(), FIRST_LAYER_LIMIT);
        adamUpdate(adam, step, total_.data(), values, state_.adam, network.outputOffset(),
                   network.outputBiasOffset(), OUTPUT_LIMIT);
        adamUpdate(adam, step, total_.data(), values, state_.adam, network.outputBiasOffset(),
                   network.size(), OUTPUT_BIAS_LIMIT);
    }

    void sum(const ChunkGradient& chunk, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) total_[i] += chunk.values[i];
    }

    // Both are references, so the set and the state must outlive the step, and the network must
    // keep the size that chunks_ and total_ were made for.
    const TrainingSet& set_;
    TrainState& state_;
    int threads_;
    std::vector<ChunkGradient> chunks_;
    std::vector<float> total_;
};

}  // namespace

// The integer division makes the rate fall in stairs. With rate 0.001, drop 0.3 and dropEvery 4,
// epochs 0 to 3 get 0.001, epochs 4 to 7 get 0.0003 and epoch 8 gets 0.00009.
float epochRate(const TrainOptions& options, int epoch) {
    return options.rate * static_cast<float>(std::pow(double(options.drop),
                                                      epoch / std::max(options.dropEvery, 1)));
}

TrainState startTraining(const TrainOptions& options, const TrainingSet& set) {
    TrainState state;
    state.options = options;
    state.records = set.records.size();
    state.fingerprint = set.fingerprint;
    state.network = FloatNetwork(options.hidden, options.buckets);
    // The seed is hashed here but used directly for the shuffle, so the two generators do not
    // start from the same number.
    state.network.initialise(splitMix64(options.seed));
    state.adam = AdamState(state.network.size());
    state.shuffle = RandomStream(options.seed).state();
    return state;
}

double heldOutLoss(const TrainingSet& set, const TrainState& state, int threads) {
    const std::vector<std::uint32_t> indices = trainingIndices(set, state.options, true);
    if (indices.empty()) return 0.0;
    // Fixed blocks, each with its own slot in losses, keep the order of the additions the same for
    // every thread count. 10000 records make three blocks, the last with 1808.
    const std::size_t blocks = (indices.size() + HELD_OUT_BLOCK - 1) / HELD_OUT_BLOCK;
    std::vector<double> losses(blocks, 0.0);
    runTasks(blocks, threads, [&](std::size_t block) {
        std::vector<float> accumulators(std::size_t(2) * state.network.hidden());
        const std::size_t end = std::min(indices.size(), (block + 1) * HELD_OUT_BLOCK);
        for (std::size_t i = block * HELD_OUT_BLOCK; i < end; ++i) {
            const PositionFeatures position =
                featuresOf(set.records[indices[i]], state.options.buckets);
            losses[block] +=
                positionLoss(state.network, position, state.options.loss, accumulators.data());
        }
    });
    double total = 0.0;
    for (const double loss : losses) total += loss;
    return total / static_cast<double>(indices.size());
}

void train(const TrainingSet& set, TrainState& state, int threads, const TrainHooks& hooks) {
    const std::vector<std::uint32_t> training = trainingIndices(set, state.options, false);
    if (training.empty()) return;
    const TrainOptions& options = state.options;
    AdamSettings adam;
    adam.weightDecay = options.weightDecay;
    BatchStep step(set, state, threads);
    // Kept apart because state.seconds is overwritten after every batch; adding the clock to that
    // would count the same time again and again.
    const double secondsBefore = state.seconds;
    const auto now = [&] { return secondsBefore + (hooks.clock ? hooks.clock() : 0.0); };
    const std::size_t batch = static_cast<std::size_t>(options.batch);
    const std::uint64_t batches = (training.size() + batch - 1) / batch;
    std::uint64_t positions = 0;
    while (state.epoch < options.epochs) {
        // state.shuffle moves on only when an epoch ends. A run resumed within an epoch therefore
        // draws the same order again and skips the batchInEpoch batches already done.
        RandomStream random(state.shuffle);
        std::vector<std::uint32_t> order = training;
        shuffle(order, random);
        const float rate = epochRate(options, state.epoch);
        for (std::uint64_t b = state.batchInEpoch; b < batches; ++b) {
            const std::size_t begin = b * batch;
            const std::size_t count = std::min(batch, order.size() - begin);
            state.epochLoss += step.run(order.data() + begin, count, rate, adam);
            state.epochPositions += count;
            state.batchInEpoch = b + 1;
            positions += count;
            state.seconds = now();
            if (hooks.batchDone) hooks.batchDone(state, positions);
            // The last batch is left out because the end of the epoch makes its own checkpoint
            // below.
            if (hooks.checkpoint && hooks.checkpointEvery != 0 && b + 1 < batches &&
                (b + 1) % hooks.checkpointEvery == 0) {
                hooks.checkpoint(state);
            }
            // The state already counts this batch. After a stop on the last one, the next call
            // finds no batches left and goes straight to closing the epoch.
            if (hooks.stop && hooks.stop()) return;
        }
        EpochLoss loss;
        loss.epoch = state.epoch + 1;
        loss.training =
            state.epochLoss / static_cast<double>(std::max<std::uint64_t>(state.epochPositions, 1));
        loss.heldOut = heldOutLoss(set, state, threads);
        loss.rate = rate;
        // Read after heldOutLoss, so the epoch's time includes that pass.
        state.seconds = loss.seconds = now();
        state.losses.push_back(loss);
        // The state moves to the start of the next epoch before the hooks run; a checkpoint taken
        // earlier would repeat the closing of this epoch on resume.
        ++state.epoch;
        state.batchInEpoch = 0;
        state.epochLoss = 0.0;
        state.epochPositions = 0;
        state.shuffle = random.state();
        if (hooks.epochDone) hooks.epochDone(state);
        if (hooks.checkpoint) hooks.checkpoint(state);
    }
}

}  // namespace tarn
