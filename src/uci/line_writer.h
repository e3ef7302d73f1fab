#pragma once

#include <iosfwd>
#include <mutex>
#include <string_view>

namespace tarn {

// Whole lines to the GUI, from the mode's thread and the search's, one at a
// time and each flushed at once.
class LineWriter {
  public:
    explicit LineWriter(std::ostream& out) : out_(out) {}
    void send(std::string_view line);

  private:
    std::mutex mutex_;
    std::ostream& out_;
};

}  // namespace tarn
