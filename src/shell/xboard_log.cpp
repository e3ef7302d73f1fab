#include "shell/xboard_log.h"

#include <cerrno>
#include <iostream>

#include "files/text_files.h"

namespace tarn {

XBoardLog::XBoardLog(const std::string& path)
    : path_(path), file_(openLog(path, std::ios::trunc, std::cerr)) {}

void XBoardLog::write(std::string_view entry) {
    if (!file_.is_open()) return;
    errno = 0;
    file_ << entry << '\n' << std::flush;
    warnOnceIfFailed();
}

void XBoardLog::close() {
    // A log that lost a write has warned already, and its close fails as well.
    if (warned_) {
        file_.close();
        return;
    }
    closeLog(file_, path_, std::cerr);
}

void XBoardLog::warnOnceIfFailed() {
    if (file_ || warned_) return;
    warned_ = true;
    warnCannotWrite(path_, errno, std::cerr);
}

}  // namespace tarn
