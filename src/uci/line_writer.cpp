/*
 * Writes each line, newline and flush under one lock.
 */
#include "uci/line_writer.h"

#include <ostream>

namespace tarn {

void LineWriter::send(std::string_view line) {
    const std::lock_guard lock(mutex_);
    out_ << line << '\n' << std::flush;
}

}  // namespace tarn
