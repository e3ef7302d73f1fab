#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// A worker's end of a transport: messages from the scheduler and back.
class WorkerChannel {
  public:
    virtual ~WorkerChannel() = default;
    // The next message; nothing once the scheduler is gone.
    virtual std::optional<std::string> receive() = 0;
    // False once the scheduler is gone.
    virtual bool send(std::string_view message) = 0;
};

// Plays every unit received until a stop message or the end of the channel.
void runWorker(WorkerChannel& channel);

// The local worker: messages on standard input, replies on what standard
// output was; standard output itself then goes to standard error, so that no
// stray text can enter the protocol.
void runPipeWorker();

}  // namespace tarn
