/*
 * Keeps numbered texts in a map until their turn: add writes the unbroken run that starts at
 * written_, the next number due, and flush writes the rest in number order across the gaps.
 */
#include "workers/ordered_output.h"

namespace tarn {

OrderedOutput::OrderedOutput(std::ostream& out, int first, std::string separator)
    : out_(out), separator_(std::move(separator)), written_(first) {}

void OrderedOutput::add(int number, std::string text) {
    waiting_[number] = std::move(text);
    // With 1 due and 2 waiting, adding 1 writes both and leaves 3 due.
    for (auto next = waiting_.find(written_); next != waiting_.end();
         next = waiting_.find(written_)) {
        write(next->second);
        out_ << std::flush;
        waiting_.erase(next);
        ++written_;
    }
}

void OrderedOutput::flush() {
    for (const auto& [number, text] : waiting_) write(text);
    out_ << std::flush;
    waiting_.clear();
}

void OrderedOutput::write(const std::string& text) {
    if (wroteAny_) out_ << separator_;
    out_ << text;
    wroteAny_ = true;
}

}  // namespace tarn
