#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace tarn {

// The XBoard mode's plain-text log of commands and moves: truncated on
// opening, one line end after every entry, flushed after every entry. A log
// that cannot be opened is reported once on standard error and skipped.
class XBoardLog {
  public:
    explicit XBoardLog(const std::string& path);
    void write(std::string_view entry);
    void close() { file_.close(); }

  private:
    std::ofstream file_;
};

}  // namespace tarn
