/*
 * Runs numbered units in forked children and collects each one's text over a pipe, from a single
 * polling loop. Each round starts children up to the job limit, waits for output, and reaps those
 * whose pipe has closed. Text reaches the callback only after a clean exit; a failed unit goes
 * back into the queue once. Every early return with children still running kills and reaps them
 * first.
 */
#include "tuning/process_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <iostream>
#include <vector>

namespace tarn {

namespace {

// One unit in flight.
struct Child {
    int index;
    pid_t pid;
    int fd;
    std::string text;
};

void writeAll(int fd, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t written = ::write(fd, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR) continue;
        // This runs in the child, so a failed write ends that process with status 1, which the
        // parent counts as a failed unit.
        if (written <= 0) ::_exit(1);
        at += static_cast<std::size_t>(written);
    }
}

// Starts the unit in a child process; nothing when fork or pipe fails.
std::optional<Child> start(int index, const std::function<std::string(int)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    // Nothing buffered may be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Both paths leave through _exit, so the child never returns into the parent's loop, runs
        // no exit handlers and flushes no inherited buffers.
        try {
            writeAll(fds[1], work(index));
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now. Left open, it would keep the pipe from reaching end
    // of file after the child exits.
    return Child{index, pid, fds[0], {}};
}

// Reads what is there; true once the child closed its end.
bool readSome(Child& child) {
    char buffer[65536];
    const ssize_t got = ::read(child.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return false;
    if (got > 0) {
        child.text.append(buffer, static_cast<std::size_t>(got));
        return false;
    }
    // End of file and a read error both end the reading; the exit status then decides whether the
    // text counts.
    return true;
}

// Waits for the child; true when it exited normally with status 0.
bool reap(const Child& child) {
    ::close(child.fd);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void stopAll(std::vector<Child>& running) {
    // The kill comes before reap, which would otherwise block until the child had finished its
    // work.
    for (Child& child : running) {
        ::kill(child.pid, SIGKILL);
        reap(child);
    }
    running.clear();
}

}  // namespace

std::optional<std::string> runInProcesses(
    int jobs, int count, const std::function<std::string(int)>& work,
    const std::function<bool(int, const std::string&)>& done) {
    std::deque<int> waiting;
    for (int i = 0; i < count; ++i) waiting.push_back(i);
    std::vector<int> failures(static_cast<std::size_t>(count), 0);
    std::vector<Child> running;
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && static_cast<int>(running.size()) < std::max(jobs, 1)) {
            auto child = start(waiting.front(), work);
            if (!child) {
                // A failed start is fatal only when nothing is running. Otherwise the unit stays
                // queued and is tried again after the next poll.
                if (running.empty()) return "cannot start a worker process";
                break;
            }
            waiting.pop_front();
            running.push_back(std::move(*child));
        }
        std::vector<pollfd> fds;
        // Entry k here belongs to running[k], so the list is rebuilt each round after new children
        // have joined.
        for (const Child& child : running) fds.push_back({child.fd, POLLIN, 0});
        // An interrupted poll falls through with every revents still 0, so the loop below skips
        // all children.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            stopAll(running);
            return "poll failed";
        }
        // Going backwards, an erase shifts only entries already handled, and the lower indices
        // still match fds.
        for (std::size_t k = running.size(); k-- > 0;) {
            if (fds[k].revents == 0 || !readSome(running[k])) continue;
            // The child leaves the running list before it is reaped, so stopAll cannot kill or
            // wait for it a second time.
            Child child = std::move(running[k]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
            if (!reap(child)) {
                if (++failures[static_cast<std::size_t>(child.index)] > 1) {
                    stopAll(running);
                    return "unit " + std::to_string(child.index + 1) + " failed twice";
                }
                std::cerr << "warning: worker for unit " << child.index + 1
                          << " died; playing it again\n";
                // The partial text is dropped with the child, and the unit goes to the front to
                // restart before any new one.
                waiting.push_front(child.index);
                continue;
            }
            if (!done(child.index, child.text)) {
                stopAll(running);
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

}  // namespace tarn
