/*
 * Runs the built program as a child process and exchanges lines with it under deadlines. The
 * constructor starts the child and sends "uci", so the first lines read are the answer to that.
 * Bytes from the child collect in pending_, from which readLine cuts whole lines, and readUntil is
 * built on readLine. The destructor kills the child unless exitStatus has already collected it.
 */
#include "uci/uci_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace tarn::test {

namespace {
using Clock = std::chrono::steady_clock;
}

UciProcess::UciProcess() {
    // A child that has gone must not end the test by a signal.
    signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        close(input[1]);
        close(output[0]);
        // execl returns only when it fails. _exit then leaves without running the exit handlers or
        // flushing the stream buffers copied from the test.
        execl(TARN_BINARY_DIR "/tarn", "tarn", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept the write end of the output, reads would
    // never see the end after the child exits.
    close(input[0]);
    close(output[1]);
    toChild_ = input[1];
    fromChild_ = output[0];
    send("uci");
}

UciProcess::~UciProcess() {
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    // exitStatus sets pid_ to -1 once the child is collected, and kill with -1 would signal every
    // process it may reach.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void UciProcess::send(std::string_view line) {
    const std::string text = std::string(line) + '\n';
    if (write(toChild_, text.data(), text.size()) < 0) return;
}

std::optional<std::string> UciProcess::readLine(std::chrono::milliseconds wait) {
    const auto end = Clock::now() + wait;
    while (true) {
        // Buffered lines come before the clock, so one already received is returned even when the
        // wait is zero.
        if (const std::size_t newline = pending_.find('\n'); newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd ready{fromChild_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline above decides.
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(fromChild_, buffer, sizeof buffer);
        if (count <= 0) return std::nullopt;
        // One read may bring several lines or part of one: after "a\nb", "a" is returned and "b"
        // waits for its line break.
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> UciProcess::readUntil(std::string_view prefix,
                                                 std::chrono::milliseconds wait) {
    const auto end = Clock::now() + wait;
    while (Clock::now() < end) {
        // The wait covers all the lines together, so each read gets only what is left of it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        const std::optional<std::string> line = readLine(left);
        if (!line) return std::nullopt;
        if (line->starts_with(prefix)) return line;
    }
    return std::nullopt;
}

int UciProcess::exitStatus(std::chrono::milliseconds wait) {
    const auto end = Clock::now() + wait;
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // An end by a signal gives -1, just as a timeout does.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

}  // namespace tarn::test
