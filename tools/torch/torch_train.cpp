// tarn-torch-train: the network of tarn-tool train learnt with libtorch instead,
// on the same records, split and batches, to measure the two trainers side by
// side. Built only with -DTARN_TORCH=ON where CMake finds Torch.
#include <torch/torch.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "text/numbers.h"
#include "training/trainer.h"
#include "training/training_set.h"

namespace {

using tarn::PositionFeatures;

// Both perspectives' first layers share one table of rows, summed per position.
struct Network : torch::nn::Module {
    // For H hidden units: a 768 by H table, one bias of H values used by both perspectives, and an
    // output layer over 2H inputs. The bag has no bias of its own, hence the separate parameter.
    // Registering them puts them in parameters(), from which Adam gets what it trains.
    explicit Network(int hidden)
        : rows(register_module("rows",
                               torch::nn::EmbeddingBag(
                                   torch::nn::EmbeddingBagOptions(768, hidden).mode(torch::kSum)))),
          bias(register_parameter("bias", torch::zeros({hidden}))),
          output(register_module("output", torch::nn::Linear(2 * hidden, 1))) {}

    // mover and other are flat lists of active rows for the whole batch, and offsets says where
    // each position begins. One offsets tensor serves both, so a position must have the same
    // number of rows in each list.
    torch::Tensor forward(const torch::Tensor& mover, const torch::Tensor& other,
                          const torch::Tensor& offsets) {
        const auto activated = [&](const torch::Tensor& active) {
            // Clamps the sum to 0..1, then squares it: -0.3 gives 0, 0.5 gives 0.25 and 1.7 gives
            // 1.
            return torch::clamp(rows(active, offsets) + bias, 0.0, 1.0).pow(2);
        };
        // The mover's half comes first, the order in which startLike copies the output weights.
        // squeeze turns n by 1 into n values; without it, subtracting the n targets would
        // broadcast to an n by n table and the loss would compare every prediction with every
        // target. The result is the raw output; main applies the sigmoid.
        return output(torch::cat({activated(mover), activated(other)}, 1)).squeeze(1);
    }

    torch::nn::EmbeddingBag rows;
    torch::Tensor bias;
    torch::nn::Linear output;
};

// The shape and learning of tarn-tool train's own options, with the same defaults.
// Starts from tarn-tool train's first weights for the same seed, so that the two
// runs learn the same network from the same point.
void startLike(Network& network, const tarn::FloatNetwork& start) {
    // The parameters require gradients, and libtorch refuses to copy into them in place while it
    // is recording.
    torch::NoGradGuard unrecorded;
    const auto hidden = static_cast<std::int64_t>(start.hidden());
    const auto part = [&](std::size_t offset, std::int64_t size) {
        // A view of the start network's memory, not a copy. The copy_ calls below do the copying,
        // so start need not outlive this function, and main can pass a temporary.
        return torch::from_blob(const_cast<float*>(start.values.data() + offset), {size},
                                torch::kFloat32);
    };
    // The weights lie row after row, one row per feature: with 32 hidden units, unit 5 of feature
    // 2 is value 2 * 32 + 5 = 69.
    network.rows->weight.copy_(part(0, 768 * hidden).view({768, hidden}));
    network.bias.copy_(part(start.biasOffset(), hidden));
    network.output->weight.copy_(part(start.outputOffset(), 2 * hidden).view({1, 2 * hidden}));
    network.output->bias.copy_(part(start.outputBiasOffset(), 1));
}

struct Options {
    std::vector<std::string> files;
    tarn::TrainOptions train;
    int threads = 1;
};

bool readOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool valued = i + 1 < argc;
        if (name == "--hidden" && valued) {
            options.train.hidden = std::stoi(argv[++i]);
        } else if (name == "--batch" && valued) {
            options.train.batch = std::stoi(argv[++i]);
        } else if (name == "--epochs" && valued) {
            options.train.epochs = std::stoi(argv[++i]);
        } else if (name == "--threads" && valued) {
            options.threads = std::stoi(argv[++i]);
        } else if (name == "--lambda" && valued) {
            options.train.loss.lambda = std::stof(argv[++i]);
        } else if (name == "--rate" && valued) {
            options.train.rate = std::stof(argv[++i]);
        } else if (name == "--held-out" && valued) {
            options.train.heldOutPercent = std::stod(argv[++i]);
        } else if (name.starts_with("--")) {
            return false;
        } else {
            options.files.push_back(name);
        }
    }
    // A batch of 0 would keep the loop over batches in main from advancing.
    return !options.files.empty() && options.train.hidden % 32 == 0 && options.train.batch > 0;
}

// One batch as the library takes it: the active rows of each perspective,
// where each position's rows begin, and the targets.
struct Batch {
    torch::Tensor mover, other, offsets, target;
};

// Builds the batch from order[begin] up to but not including order[end]; order holds indices into
// set.records.
Batch batchOf(const tarn::TrainingSet& set, const std::vector<std::uint32_t>& order,
              std::size_t begin, std::size_t end, double lambda) {
    std::vector<std::int64_t> mover, other, offsets;
    std::vector<float> target;
    for (std::size_t i = begin; i < end; ++i) {
        const PositionFeatures position = tarn::featuresOf(set.records[order[i]], 1);
        // Taken before the position's rows are added, so it is the index of its first row:
        // positions with 3, 5 and 4 rows get offsets 0, 3 and 8. The other list grows in step, so
        // the same offsets fit it.
        offsets.push_back(static_cast<std::int64_t>(mover.size()));
        for (int f = 0; f < position.count; ++f) {
            mover.push_back(position.active[0][f]);
            other.push_back(position.active[1][f]);
        }
        // lambda weighs the score against the game's result: with lambda 0.75, a score result of
        // 0.6 and a won game at 1, the target is 0.45 + 0.25 = 0.7.
        target.push_back(
            static_cast<float>(lambda * position.scoreResult + (1 - lambda) * position.gameResult));
    }
    // from_blob borrows the vector's memory, which is gone when this function returns; clone gives
    // the tensor its own.
    const auto longs = [](std::vector<std::int64_t>& values) {
        return torch::from_blob(values.data(), {static_cast<std::int64_t>(values.size())},
                                torch::kInt64)
            .clone();
    };
    return {
        longs(mover), longs(other), longs(offsets),
        torch::from_blob(target.data(), {static_cast<std::int64_t>(target.size())}, torch::kFloat32)
            .clone()};
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::cerr << "usage: tarn-torch-train DATA.bin... [--hidden H] [--batch N] [--epochs N]"
                     " [--threads T] [--lambda L] [--rate R] [--held-out PERCENT]\n";
        return 2;
    }
    torch::set_num_threads(options.threads);
    // Fixes the shuffles drawn by randperm below. The first weights do not depend on it, as
    // startLike overwrites them.
    torch::manual_seed(options.train.seed);
    tarn::TrainingSet set;
    if (auto error = tarn::readTrainingSet(options.files, set)) {
        std::cerr << "error: " << *error << '\n';
        return 1;
    }
    std::vector<std::uint32_t> training, heldOut;
    // The split is asked for by seed, record index and percentage, not drawn from torch's
    // generator, so it does not shift with the shuffles.
    for (std::uint32_t i = 0; i < set.records.size(); ++i)
        (tarn::heldOut(options.train.seed, i, options.train.heldOutPercent) ? heldOut : training)
            .push_back(i);

    Network network(options.train.hidden);
    startLike(network, tarn::startTraining(options.train, set).network);
    // Adam keeps handles to the same parameters, so later changes to them must be made in place,
    // as the clamp below does.
    torch::optim::Adam adam(network.parameters(), torch::optim::AdamOptions(options.train.rate));
    const double limit = 127.0 / 64.0;
    for (int epoch = 1; epoch <= options.train.epochs; ++epoch) {
        const auto start = std::chrono::steady_clock::now();
        const torch::Tensor permutation =
            torch::randperm(static_cast<std::int64_t>(training.size()), torch::kInt64);
        // Points into permutation's memory, so that tensor has to live until order is filled. The
        // drawn numbers are places in training, not record indices: if training is 0, 2, 5, a
        // drawn 1 means record 2.
        const std::int64_t* drawn = permutation.data_ptr<std::int64_t>();
        std::vector<std::uint32_t> order(training.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = training[static_cast<std::size_t>(drawn[i])];
        double lossSum = 0;
        for (std::size_t begin = 0; begin < order.size(); begin += options.train.batch) {
            // The last batch may be short: 1000 positions in batches of 300 end with one of 100.
            const std::size_t end = std::min(order.size(), begin + options.train.batch);
            const Batch batch = batchOf(set, order, begin, end, options.train.loss.lambda);
            // backward adds to the gradients already there, so those of the previous batch have to
            // be cleared first.
            adam.zero_grad();
            const torch::Tensor prediction =
                torch::sigmoid(network.forward(batch.mover, batch.other, batch.offsets));
            const torch::Tensor loss = (prediction - batch.target).pow(2).mean();
            loss.backward();
            adam.step();
            {
                torch::NoGradGuard unrecorded;
                // Comes after the step, which may push a weight past the bound of 127 / 64 =
                // 1.984375. The feature rows and the biases are not clamped.
                network.output->weight.clamp_(-limit, limit);
            }
            // loss is a mean, so it is multiplied by the batch's size to let a short batch count
            // for less: means of 0.04 over 300 and 0.08 over 100 give 20 / 400 = 0.05, not 0.06.
            // Each loss was computed before its own step, so the epoch's figure averages over
            // changing weights and is not the loss of the final network.
            lossSum += loss.item<double>() * static_cast<double>(end - begin);
        }
        // Covers shuffling and batch building as well as learning, so the printed speed is that of
        // the whole epoch.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "epoch " << epoch << ": training loss "
                  << tarn::formatNumber("%.6f", lossSum / static_cast<double>(order.size())) << ", "
                  << tarn::formatNumber("%.0f", static_cast<double>(order.size()) / seconds)
                  << " positions/s (" << tarn::formatNumber("%.1f", seconds) << " s)\n";
    }
    return 0;
}
