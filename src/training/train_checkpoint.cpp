/*
 * Turns a TrainState into one flat byte string and back. The layout is magic, version, options,
 * counters, shuffle words, loss history, the network's values and Adam's two arrays, closed by a
 * hash of all that precedes it. The fields carry no names or tags, so checkpointBytes() and
 * readCheckpoint() must make their calls in the same order and with the same types, as must
 * putOptions() and getOptions().
 */
#include "training/train_checkpoint.h"

#include "nnue/network_shape.h"
#include "training/byte_writer.h"

namespace tarn {

namespace {

constexpr std::string_view MAGIC = "TARNTRCK";
constexpr std::uint32_t VERSION = 1;

void putOptions(ByteWriter& out, const TrainOptions& options) {
    out.put<std::int32_t>(options.hidden);
    out.put<std::int32_t>(options.buckets);
    out.put(options.loss.lambda);
    out.put(options.loss.power);
    out.put(options.rate);
    out.put(options.drop);
    out.put<std::int32_t>(options.dropEvery);
    out.put(options.weightDecay);
    out.put<std::int32_t>(options.batch);
    out.put<std::int32_t>(options.epochs);
    out.put(options.seed);
    out.put(options.heldOutPercent);
}

TrainOptions getOptions(ByteReader& in) {
    TrainOptions options;
    options.hidden = in.get<std::int32_t>();
    options.buckets = in.get<std::int32_t>();
    options.loss.lambda = in.get<float>();
    options.loss.power = in.get<float>();
    options.rate = in.get<float>();
    options.drop = in.get<float>();
    options.dropEvery = in.get<std::int32_t>();
    options.weightDecay = in.get<float>();
    options.batch = in.get<std::int32_t>();
    options.epochs = in.get<std::int32_t>();
    options.seed = in.get<std::uint64_t>();
    options.heldOutPercent = in.get<double>();
    return options;
}

// Each loss history entry: epoch, training, held-out, rate, seconds.
constexpr std::size_t LOSS_BYTES = 4 + 4 * 8;

}  // namespace

std::string checkpointBytes(const TrainState& state) {
    ByteWriter out;
    out.bytes.append(MAGIC);
    out.put(VERSION);
    putOptions(out, state.options);
    out.put(state.records);
    out.put(state.fingerprint);
    out.put<std::int32_t>(state.epoch);
    out.put(state.batchInEpoch);
    out.put(state.epochLoss);
    out.put(state.epochPositions);
    for (const std::uint64_t word : state.shuffle) out.put(word);
    out.put(state.seconds);
    out.put(state.adam.steps);
    out.put(static_cast<std::uint32_t>(state.losses.size()));
    for (const EpochLoss& loss : state.losses) {
        out.put<std::int32_t>(loss.epoch);
        out.put(loss.training);
        out.put(loss.heldOut);
        out.put(loss.rate);
        out.put(loss.seconds);
    }
    out.putArray(state.network.values);
    out.putArray(state.adam.first);
    out.putArray(state.adam.second);
    // The argument is computed before put() runs, so the hash covers the bytes written so far and
    // not itself.
    out.put(fnv1a64(out.bytes));
    // out.bytes is a member of a local, not a local itself, so without std::move the return would
    // copy it.
    return std::move(out.bytes);
}

std::optional<std::string> readCheckpoint(std::string_view bytes, TrainState& state) {
    // The 12 is the version's 4 bytes and the hash's 8, so the cuts below cannot run past the
    // front.
    if (bytes.size() < MAGIC.size() + 12 || bytes.substr(0, MAGIC.size()) != MAGIC)
        return "not a training checkpoint";
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    ByteReader hash(bytes.substr(body.size()));
    if (hash.get<std::uint64_t>() != fnv1a64(body)) return "damaged checkpoint (hash differs)";
    ByteReader in(body.substr(MAGIC.size()));
    if (in.get<std::uint32_t>() != VERSION) return "checkpoint of another version";
    TrainState read;
    read.options = getOptions(in);
    // The shape sizes the arrays built below, so it is checked before anything is allocated from
    // it.
    if (!nnue::validHidden(read.options.hidden) || !nnue::validBuckets(read.options.buckets))
        return "checkpoint of a bad shape";
    read.records = in.get<std::uint64_t>();
    read.fingerprint = in.get<std::uint64_t>();
    read.epoch = in.get<std::int32_t>();
    read.batchInEpoch = in.get<std::uint64_t>();
    read.epochLoss = in.get<double>();
    read.epochPositions = in.get<std::uint64_t>();
    for (std::uint64_t& word : read.shuffle) word = in.get<std::uint64_t>();
    read.seconds = in.get<double>();
    // Kept aside until the AdamState is built, as that assignment would overwrite it.
    const auto steps = in.get<std::uint64_t>();
    const auto epochs = in.get<std::uint32_t>();
    // An entry takes 36 bytes, so a body of 3600 can hold at most 100; a larger count is refused
    // before the loop grows the list.
    if (in.failed || epochs > body.size() / LOSS_BYTES) return "checkpoint cut short";
    for (std::uint32_t i = 0; i < epochs; ++i) {
        EpochLoss loss;
        loss.epoch = in.get<std::int32_t>();
        loss.training = in.get<double>();
        loss.heldOut = in.get<double>();
        loss.rate = in.get<double>();
        loss.seconds = in.get<double>();
        read.losses.push_back(loss);
    }
    read.network = FloatNetwork(read.options.hidden, read.options.buckets);
    read.adam = AdamState(read.network.size());
    read.adam.steps = steps;
    in.getArray(read.network.values);
    in.getArray(read.adam.first);
    in.getArray(read.adam.second);
    // Bytes left over are refused as well as missing ones, since either means the arrays do not
    // match the shape.
    if (in.failed || !in.atEnd()) return "checkpoint of the wrong size";
    // The caller's state is replaced only here, so each refusal above leaves it untouched.
    state = std::move(read);
    return std::nullopt;
}

}  // namespace tarn
