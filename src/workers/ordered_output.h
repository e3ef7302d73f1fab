#pragma once

#include <map>
#include <ostream>
#include <string>

namespace tarn {

// Writes texts that arrive in any order in the order of their numbers, each as
// soon as all before it have arrived, with the separator between two texts.
class OrderedOutput {
  public:
    explicit OrderedOutput(std::ostream& out, int first = 0, std::string separator = "");

    void add(int number, std::string text);

    // Writes what still waits for an earlier text that never came (a run stopped early).
    void flush();

  private:
    void write(const std::string& text);

    std::ostream& out_;
    std::string separator_;
    std::map<int, std::string> waiting_;
    int written_;
    bool wroteAny_ = false;
};

}  // namespace tarn
