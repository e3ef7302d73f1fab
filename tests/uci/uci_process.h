#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::test {

// The built program with both standard streams on pipes, for exchanges that
// need timing; killed when it goes out of scope.
class UciProcess {
  public:
    UciProcess();
    ~UciProcess();
    UciProcess(const UciProcess&) = delete;
    UciProcess& operator=(const UciProcess&) = delete;

    void send(std::string_view line);
    // The next line, or nothing when none comes within `wait` or the output ends.
    std::optional<std::string> readLine(std::chrono::milliseconds wait);
    // Lines up to the first that starts with `prefix`, which it returns.
    std::optional<std::string> readUntil(std::string_view prefix, std::chrono::milliseconds wait);
    // The exit status once the process has ended, within `wait`; -1 otherwise.
    int exitStatus(std::chrono::milliseconds wait);

  private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;
};

}  // namespace tarn::test
