#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// An outside program spoken to in lines on its standard input and output (over
// one socket, so that a write to a program that died fails instead of raising
// SIGPIPE). Its standard error goes nowhere. The program dies with this process,
// and with this object: the destructor asks it to quit, then kills it.
class EngineProcess {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Starts the program; running() says whether it did.
    explicit EngineProcess(const std::string& path);
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool running() const { return socket_ >= 0; }
    // Writes the line and its line end; false when the program no longer reads.
    bool send(std::string_view line);

    // What waiting for a line gave.
    enum class Read { LINE, CLOSED, TIMED_OUT };
    // The next line (without its line end) read before the deadline; a line
    // beyond a megabyte counts as the program's end.
    Read readLine(std::string& line, Deadline deadline);

    // Sends `quit`, waits a little for the program to end, then kills it.
    void stop(std::string_view quit = "quit");

  private:
    pid_t pid_ = -1;
    int socket_ = -1;
    std::string buffer_;
};

}  // namespace tarn
