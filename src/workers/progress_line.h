#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace tarn {

// The line on standard error that tells a person how far a run has come:
// games done of the total, games per hour and the time left. On a terminal
// it is one line rewritten in place; elsewhere each update is a line of its own.
class ProgressLine {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ProgressLine(std::ostream& out, bool live, Clock clock = std::chrono::steady_clock::now);

    // The line for `done` of `total` games, after `label` (a generation, say).
    void show(const std::string& label, long long done, long long total);
    // Closes a live line.
    void end();

  private:
    std::ostream& out_;
    bool live_;
    Clock clock_;
    std::chrono::steady_clock::time_point started_;
    bool shown_ = false;
};

// The text of the line: "LABEL games D/T, R games/h, H:MM:SS left".
std::string progressText(const std::string& label, long long done, long long total,
                         std::chrono::steady_clock::duration elapsed);

}  // namespace tarn
