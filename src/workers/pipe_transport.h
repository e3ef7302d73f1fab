#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "workers/frames.h"
#include "workers/transport.h"

namespace tarn {

// Worker processes on this machine, each started from `command` with its
// standard input and output on a socket to this process. A worker dies with
// the process that started it.
class PipeTransport : public Transport {
  public:
    PipeTransport(int workers, std::vector<std::string> command);
    ~PipeTransport() override;
    PipeTransport(const PipeTransport&) = delete;
    PipeTransport& operator=(const PipeTransport&) = delete;

    int workerCount() const override { return static_cast<int>(workers_.size()); }
    bool send(int worker, std::string_view message) override;
    std::optional<TransportEvent> wait(std::chrono::milliseconds timeout) override;
    bool replace(int worker) override;

    // The process id of a worker (for tests that kill one).
    pid_t processOf(int worker) const { return workers_[static_cast<std::size_t>(worker)].pid; }

  private:
    struct Worker {
        pid_t pid = -1;
        int socket = -1;
        FrameReader reader;
    };

    void spawn(Worker& worker);
    void end(Worker& worker);
    // A whole message already read, or a worker whose stream broke.
    std::optional<TransportEvent> pending();

    std::vector<std::string> command_;
    std::vector<Worker> workers_;
};

}  // namespace tarn
