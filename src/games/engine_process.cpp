#include "games/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace tarn {

namespace {

// How long a program may take to end after `quit` before it is killed.
constexpr auto QUIT_WAIT = std::chrono::milliseconds(300);
constexpr std::size_t LONGEST_LINE = 1 << 20;

// In the child: the socket as standard input and output, nothing else open, then the program.
[[noreturn]] void becomeProgram(int socket, const std::string& path) {
    // An engine left behind by a killed worker would play on for nobody.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(socket, STDIN_FILENO);
    ::dup2(socket, STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    // The worker's own sockets must not outlive it in the engine.
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (most > 0 ? most : 1024); ++fd) ::close(fd);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

}  // namespace

EngineProcess::EngineProcess(const std::string& path) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) becomeProgram(sockets[1], path);
    ::close(sockets[1]);
    if (pid_ < 0) {
        ::close(sockets[0]);
        return;
    }
    socket_ = sockets[0];
}

EngineProcess::~EngineProcess() {
    stop();
}

bool EngineProcess::send(std::string_view line) {
    if (socket_ < 0) return false;
    std::string bytes(line);
    bytes += '\n';
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

EngineProcess::Read EngineProcess::readLine(std::string& line, Deadline deadline) {
    for (;;) {
        // An engine that floods lines still answers in time or not at all.
        if (std::chrono::steady_clock::now() >= deadline) return Read::TIMED_OUT;
        if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
            line = buffer_.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, end + 1);
            return Read::LINE;
        }
        if (socket_ < 0) return Read::CLOSED;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Read::TIMED_OUT;
        pollfd ready{socket_, POLLIN, 0};
        const int polled =
            ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (polled < 0 && errno != EINTR) return Read::CLOSED;
        if (polled <= 0) continue;
        char bytes[4096];
        const ssize_t n = ::recv(socket_, bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Read::CLOSED;
        buffer_.append(bytes, static_cast<std::size_t>(n));
        // No UCI line comes near this: the engine has broken the protocol.
        if (buffer_.size() > LONGEST_LINE && buffer_.find('\n') == std::string::npos)
            return Read::CLOSED;
    }
}

void EngineProcess::stop(std::string_view quit) {
    if (pid_ <= 0) return;
    if (!quit.empty()) send(quit);
    const auto until = std::chrono::steady_clock::now() + QUIT_WAIT;
    int status = 0;
    pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    while (ended == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ended = ::waitpid(pid_, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

}  // namespace tarn
