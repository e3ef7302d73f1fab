#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace tarn {

// The XBoard mode's plain-text log of commands and moves: truncated on
// opening, one line end after every entry, flushed after every entry. A log
// that cannot be opened, or that loses a write or its close (a full disk),
// is reported once on standard error; the session goes on without it.
class XBoardLog {
  public:
    explicit XBoardLog(const std::string& path);
    void write(std::string_view entry);
    void close();

  private:
    // One warning for a log that was opened and then failed.
    void warnOnceIfFailed();

    std::string path_;
    std::ofstream file_;
    bool warned_ = false;
};

}  // namespace tarn
