/*
 * Runs each worker as a child process tied to this one by a Unix socket pair, and turns the bytes
 * that come back into whole messages or reports of a lost worker. The constructor starts the
 * processes, send() writes frames, and wait() polls the sockets, feeds what it reads to that
 * worker's FrameReader and lets pending() take messages out one at a time. A socket of -1 marks a
 * place whose worker cannot be reached, and it stays so until replace() spawns another.
 */
#include "workers/pipe_transport.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace tarn {

namespace {

// A worker gets this long to leave on its own once its socket is closed.
constexpr auto LEAVE_TIME = std::chrono::seconds(2);

// Runs in the child after the fork and must not return, or the child would carry on with the
// parent's code. The dup2 copies do not inherit close-on-exec, so they stay open in the new
// program.
[[noreturn]] void execWorker(int socket, pid_t parent, const std::vector<std::string>& command) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the call above; one that died earlier
    // shows up as a changed parent id.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(socket, STDIN_FILENO);
    ::dup2(socket, STDOUT_FILENO);
    // The pointers borrow the strings of `command`, and execv needs a null pointer as the last
    // entry.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits for the process a little, then kills it; reaps it either way.
void reap(pid_t pid, bool kill) {
    if (kill) ::kill(pid, SIGKILL);
    const auto giveUp = std::chrono::steady_clock::now() + LEAVE_TIME;
    // Zero means the child still runs; its pid (now reaped) or an error ends the loop.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

PipeTransport::PipeTransport(int workers, std::vector<std::string> command)
    : command_(std::move(command)), workers_(static_cast<std::size_t>(workers)) {
    for (Worker& worker : workers_) spawn(worker);
}

PipeTransport::~PipeTransport() {
    // Closing the sockets first lets every idle worker leave at once.
    for (Worker& worker : workers_) {
        if (worker.socket >= 0) ::close(worker.socket);
        worker.socket = -1;
    }
    for (Worker& worker : workers_) {
        if (worker.pid > 0) reap(worker.pid, false);
    }
}

void PipeTransport::spawn(Worker& worker) {
    // ends[0] stays here and ends[1] goes to the child. Close-on-exec keeps workers started later
    // from holding copies of this end, which would stop this worker from seeing its stream end.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::runtime_error("cannot create a socket for a worker");
    }
    // Taken before the fork, so that the child has the true value to compare with.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::runtime_error("cannot start a worker process");
    }
    if (pid == 0) execWorker(ends[1], parent, command_);
    ::close(ends[1]);
    worker.pid = pid;
    worker.socket = ends[0];
    // A fresh reader drops any half-received frame of the process that had this place before.
    worker.reader = FrameReader{};
}

void PipeTransport::end(Worker& worker) {
    if (worker.socket >= 0) ::close(worker.socket);
    worker.socket = -1;
    if (worker.pid > 0) reap(worker.pid, true);
    worker.pid = -1;
}

bool PipeTransport::send(int worker, std::string_view message) {
    Worker& target = workers_[static_cast<std::size_t>(worker)];
    return target.socket >= 0 && writeAllBytes(target.socket, frameOf(message));
}

bool PipeTransport::replace(int worker) {
    Worker& target = workers_[static_cast<std::size_t>(worker)];
    end(target);
    spawn(target);
    return true;
}

std::optional<TransportEvent> PipeTransport::pending() {
    for (std::size_t index = 0; index < workers_.size(); ++index) {
        Worker& worker = workers_[index];
        // Whole messages come out before a break in the stream is reported, so what arrived ahead
        // of it still counts.
        if (auto message = worker.reader.next()) {
            return TransportEvent{static_cast<int>(index), false, std::move(*message)};
        }
        if (worker.reader.broken()) return TransportEvent{static_cast<int>(index), true, {}};
    }
    return std::nullopt;
}

std::optional<TransportEvent> PipeTransport::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Bytes already in a reader no longer make their socket readable, so poll would sleep on a
        // message that is already here.
        if (auto event = pending()) return event;
        std::vector<pollfd> sockets;
        // Lost workers keep their entry: poll ignores a negative descriptor and leaves its revents
        // 0, so indexes match those of workers_.
        for (const Worker& worker : workers_) sockets.push_back({worker.socket, POLLIN, 0});
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(sockets.data(), sockets.size(),
                                 static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        for (std::size_t index = 0; index < sockets.size(); ++index) {
            if (sockets[index].revents == 0) continue;
            char chunk[65536];
            const ssize_t got = ::read(sockets[index].fd, chunk, sizeof chunk);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) {
                // End of stream: the worker died; it stays silent until replaced.
                ::close(workers_[index].socket);
                workers_[index].socket = -1;
                // Other ready sockets can wait: poll reports their unread data again next time,
                // and chunks already added are found by pending().
                return TransportEvent{static_cast<int>(index), true, {}};
            }
            workers_[index].reader.add(std::string_view(chunk, static_cast<std::size_t>(got)));
        }
    }
}

}  // namespace tarn
