/*
 * Carries messages between rank 0 and the worker ranks, each as one MPI message under a single
 * tag. Both ends wait in the same way: MPI_Iprobe looks for a message, receiveProbed takes it, and
 * otherwise the thread sleeps for POLL_INTERVAL. An MpiSession must be alive around all of this,
 * since these calls are valid only between MPI_Init and MPI_Finalize. A worker marked in lost_ is
 * sent nothing more, but wait still delivers what it sends.
 */
#include "workers/mpi/mpi_transport.h"

#include <mpi.h>

#include <algorithm>
#include <thread>

#include "workers/worker_loop.h"

namespace tarn {

namespace {

constexpr int MESSAGE_TAG = 13;
constexpr int SCHEDULER_RANK = 0;
// How often a wait looks for a message; a game move takes far longer.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(1);

bool sendTo(int rank, std::string_view message) {
    return MPI_Send(message.data(), static_cast<int>(message.size()), MPI_CHAR, rank, MESSAGE_TAG,
                    MPI_COMM_WORLD) == MPI_SUCCESS;
}

// The message that the probe found.
std::string receiveProbed(const MPI_Status& probed) {
    int length = 0;
    MPI_Get_count(&probed, MPI_CHAR, &length);
    std::string message(static_cast<std::size_t>(length), '\0');
    // Naming the probed rank and tag matches the very message whose length was taken;
    // MPI_ANY_SOURCE could match a longer one from another rank.
    MPI_Recv(message.data(), length, MPI_CHAR, probed.MPI_SOURCE, MESSAGE_TAG, MPI_COMM_WORLD,
             MPI_STATUS_IGNORE);
    return message;
}

class MpiChannel : public WorkerChannel {
  public:
    // Probes and sleeps rather than blocking in MPI_Probe, which spins a core
    // while the worker waits for a unit.
    std::optional<std::string> receive() override {
        for (;;) {
            int found = 0;
            MPI_Status probed;
            if (MPI_Iprobe(SCHEDULER_RANK, MESSAGE_TAG, MPI_COMM_WORLD, &found, &probed) !=
                MPI_SUCCESS) {
                return std::nullopt;
            }
            if (found != 0) return receiveProbed(probed);
            std::this_thread::sleep_for(POLL_INTERVAL);
        }
    }
    bool send(std::string_view message) override { return sendTo(SCHEDULER_RANK, message); }
};

}  // namespace

MpiSession::MpiSession() {
    MPI_Init(nullptr, nullptr);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiSession::~MpiSession() {
    MPI_Finalize();
}

void MpiSession::abort(int status) const {
    MPI_Abort(MPI_COMM_WORLD, status);
    // MPI_Abort is not declared as never returning, so this keeps the [[noreturn]] promise.
    std::exit(status);
}

MpiTransport::MpiTransport(int workers) : lost_(static_cast<std::size_t>(workers), false) {}

bool MpiTransport::send(int worker, std::string_view message) {
    if (lost_[static_cast<std::size_t>(worker)]) return false;
    return sendTo(worker + 1, message);
}

std::optional<TransportEvent> MpiTransport::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int found = 0;
        MPI_Status probed;
        MPI_Iprobe(MPI_ANY_SOURCE, MESSAGE_TAG, MPI_COMM_WORLD, &found, &probed);
        if (found != 0) {
            std::string message = receiveProbed(probed);
            const int worker = probed.MPI_SOURCE - 1;
            // Rank 0 itself would come out as worker -1; a message from outside the workers is
            // received, to clear it from the queue, and dropped.
            if (worker >= 0 && worker < workerCount()) {
                return TransportEvent{worker, false, std::move(message)};
            }
            continue;
        }
        // Checked after the probe, so even a timeout of zero looks for a message once.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

bool MpiTransport::replace(int worker) {
    lost_[static_cast<std::size_t>(worker)] = true;
    return false;
}

bool MpiTransport::lostAny() const {
    return std::find(lost_.begin(), lost_.end(), true) != lost_.end();
}

void runMpiWorker() {
    MpiChannel channel;
    runWorker(channel);
}

}  // namespace tarn
