#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// What the scheduler hears from its workers: a message, or that a worker is gone.
struct TransportEvent {
    int worker = 0;
    // The worker died or broke the protocol; `message` is then empty.
    bool lost = false;
    std::string message;
};

// The scheduler's end of the workers, numbered 0 to workerCount() - 1.
class Transport {
  public:
    virtual ~Transport() = default;
    virtual int workerCount() const = 0;
    // False when the worker is gone; a wait then reports it lost.
    virtual bool send(int worker, std::string_view message) = 0;
    // The next event, or nothing when the timeout passes first.
    virtual std::optional<TransportEvent> wait(std::chrono::milliseconds timeout) = 0;
    // Ends the worker (dead or hung) and puts a fresh one in its place; false
    // when this transport cannot, and the place stays empty.
    virtual bool replace(int worker) = 0;
};

}  // namespace tarn
