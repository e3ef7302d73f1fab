#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace tarn {

// Writes texts that arrive in any order in the order of their numbers, each as
// soon as all before it have arrived, with the separator between two texts.
class OrderedOutput {
  public:
    // Takes each text (its separator included) on its own; false when it could not,
    // and then nothing more is written.
    using Writer = std::function<bool(const std::string& text)>;

    explicit OrderedOutput(std::ostream& out, int first = 0, std::string separator = "");
    explicit OrderedOutput(Writer writer, int first = 0, std::string separator = "");

    void add(int number, std::string text);

    // Writes what still waits for an earlier text that never came (a run stopped early).
    void flush();

  private:
    void write(const std::string& text);

    Writer writer_;
    std::string separator_;
    std::map<int, std::string> waiting_;
    int written_;
    bool wroteAny_ = false;
    bool failed_ = false;
};

}  // namespace tarn
