/*
 * Holds texts in a map sorted by number until written_ reaches them, then hands them through write
 * to the writer, which is not called again after it first reports a failure.
 */
#include "workers/ordered_output.h"

namespace tarn {

OrderedOutput::OrderedOutput(std::ostream& out, int first, std::string separator)
    : OrderedOutput(
          [&out](const std::string& text) {
              out << text << std::flush;
              return true;
          },
          first, std::move(separator)) {}

OrderedOutput::OrderedOutput(Writer writer, int first, std::string separator)
    : writer_(std::move(writer)), separator_(std::move(separator)), written_(first) {}

void OrderedOutput::add(int number, std::string text) {
    waiting_[number] = std::move(text);
    // One text can release several: with written_ at 1 and texts 2 and 3 waiting, adding 1 writes
    // all three and leaves written_ at 4.
    for (auto next = waiting_.find(written_); next != waiting_.end();
         next = waiting_.find(written_)) {
        write(next->second);
        waiting_.erase(next);
        ++written_;
    }
}

void OrderedOutput::flush() {
    for (const auto& [number, text] : waiting_) write(text);
    waiting_.clear();
}

void OrderedOutput::write(const std::string& text) {
    if (failed_) return;
    failed_ = !writer_(wroteAny_ ? separator_ + text : text);
    wroteAny_ = true;
}

}  // namespace tarn
