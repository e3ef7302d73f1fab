/*
 * Receives messages one by one, plays each unit to its end and sends the reports back over the
 * same channel, until a stop, an unreadable message or a closed channel ends the loop.
 */
#include "workers/worker_loop.h"

#include <unistd.h>

#include <variant>

#include "workers/frames.h"
#include "workers/play_unit.h"

namespace tarn {

namespace {

// The reader lives as long as the channel, so bytes it holds beyond one message remain for the
// next.
class PipeChannel : public WorkerChannel {
  public:
    PipeChannel(int in, int out) : in_(in), out_(out) {}
    std::optional<std::string> receive() override { return readFrame(in_, reader_); }
    bool send(std::string_view message) override { return writeAllBytes(out_, frameOf(message)); }

  private:
    int in_;
    int out_;
    FrameReader reader_;
};

}  // namespace

void runWorker(WorkerChannel& channel) {
    while (const std::optional<std::string> bytes = channel.receive()) {
        const std::optional<Message> message = decodeMessage(*bytes);
        if (!message || std::holds_alternative<StopWork>(*message)) return;
        const WorkUnit* unit = std::get_if<WorkUnit>(&*message);
        if (unit == nullptr) continue;
        bool listened = true;
        playUnit(*unit, [&](const Message& report) {
            // The result goes two ways: playUnit() stops on false, and `listened` then ends the
            // outer loop.
            return listened = channel.send(encodeMessage(report));
        });
        if (!listened) return;
    }
}

void runPipeWorker() {
    // The duplicate must come first, since the next call replaces the only descriptor that leads
    // to the scheduler.
    const int replies = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    PipeChannel channel(STDIN_FILENO, replies);
    runWorker(channel);
    ::close(replies);
}

}  // namespace tarn
