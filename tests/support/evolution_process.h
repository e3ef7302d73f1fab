#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "evolution/engine_pair.h"

namespace tarn::test {

// Starts the built program in `directory`, standard input read from `input`,
// standard output (and standard error, when given) written to files; its pid.
inline pid_t startProgram(const std::filesystem::path& directory,
                          const std::filesystem::path& input, const std::filesystem::path& output,
                          const std::filesystem::path& errors = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        dup2(open(input.c_str(), O_RDONLY), 0);
        dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        if (!errors.empty()) dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execl(TARN_BINARY_DIR "/tarn", "tarn", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// A process that runs "evolution 1" (or another tool run) in the test directory with its console
// going to a file, killed with SIGKILL at the latest when it goes out of scope.
class EvolutionProcess {
  public:
    // The tool itself in a forked child, with a short time per move.
    static EvolutionProcess forked(const std::filesystem::path& directory,
                                   const std::filesystem::path& console) {
        return forked(directory, console, [](EnginePair& tool) { tool.evolve(1); });
    }

    // Any run of the tools in a forked child, with the same short time per move.
    static EvolutionProcess forked(const std::filesystem::path& directory,
                                   const std::filesystem::path& console,
                                   const std::function<void(EnginePair&)>& run) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::ofstream out(console);
            ToolOptions options;
            options.directory = directory;
            options.timePerMove = 50;
            options.out = &out;
            EnginePair tool(options);
            run(tool);
            _exit(0);
        }
        return EvolutionProcess(pid, console);
    }

    // The built program, reading "evolution 1" from its standard input.
    static EvolutionProcess program(const std::filesystem::path& directory,
                                    const std::filesystem::path& console) {
        const std::filesystem::path input = directory / "input.txt";
        std::ofstream(input) << "evolution 1\n";
        return EvolutionProcess(startProgram(directory, input, console), console);
    }

    EvolutionProcess(EvolutionProcess&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)), console_(other.console_) {}
    ~EvolutionProcess() { kill(); }

    // Waits until the console text satisfies the condition; false if the
    // process ended first or nothing happened for a very long time.
    bool waitFor(const std::function<bool(const std::string&)>& condition) {
        for (int poll = 0; poll < 120000; ++poll) {
            if (condition(consoleText())) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return condition(consoleText());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string consoleText() const {
        std::ifstream in(console_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    EvolutionProcess(pid_t pid, std::filesystem::path console)
        : pid_(pid), console_(std::move(console)) {}

    pid_t pid_;
    std::filesystem::path console_;
};

}  // namespace tarn::test
