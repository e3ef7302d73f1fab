#pragma once

#include <map>
#include <ostream>
#include <string>

namespace tarn::tool {

// Writes texts that arrive in any order in the order of their numbers, each as
// soon as all before it have arrived.
class OrderedOutput {
  public:
    explicit OrderedOutput(std::ostream& out) : out_(out) {}

    void add(int number, std::string text) {
        waiting_[number] = std::move(text);
        for (auto next = waiting_.find(written_); next != waiting_.end();
             next = waiting_.find(written_)) {
            out_ << next->second << std::flush;
            waiting_.erase(next);
            ++written_;
        }
    }

    // Writes what still waits for an earlier text that never came (a run stopped early).
    void flush() {
        for (const auto& [number, text] : waiting_) out_ << text;
        out_ << std::flush;
        waiting_.clear();
    }

  private:
    std::ostream& out_;
    std::map<int, std::string> waiting_;
    int written_ = 0;
};

}  // namespace tarn::tool
