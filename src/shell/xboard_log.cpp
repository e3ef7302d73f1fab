#include "shell/xboard_log.h"

#include <cerrno>
#include <iostream>

#include "tuning/text_files.h"

namespace tarn {

XBoardLog::XBoardLog(const std::string& path)
    : path_(path), file_(path, std::ios::out | std::ios::trunc) {
    if (!file_.is_open())
        std::cerr << "warning: cannot open the log " << path << ", going on without it\n";
}

void XBoardLog::write(std::string_view entry) {
    if (!file_.is_open()) return;
    errno = 0;
    file_ << entry << '\n' << std::flush;
    warnOnceIfFailed();
}

void XBoardLog::close() {
    if (!file_.is_open()) return;
    errno = 0;
    file_.close();  // fails too when an earlier write did
    warnOnceIfFailed();
}

void XBoardLog::warnOnceIfFailed() {
    if (file_ || warned_) return;
    warned_ = true;
    warnCannotWrite(path_, errno, std::cerr);
}

}  // namespace tarn
