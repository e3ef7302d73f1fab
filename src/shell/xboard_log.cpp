#include "shell/xboard_log.h"

#include <iostream>

namespace tarn {

XBoardLog::XBoardLog(const std::string& path) : file_(path, std::ios::out | std::ios::trunc) {
    if (!file_.is_open())
        std::cerr << "warning: cannot open the log " << path << ", going on without it\n";
}

void XBoardLog::write(std::string_view entry) {
    if (file_.is_open()) file_ << entry << '\n' << std::flush;
}

}  // namespace tarn
