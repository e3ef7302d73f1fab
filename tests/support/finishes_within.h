#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tarn::test {

// Runs `work` in a forked child that the alarm ends after `seconds`, so that a
// search that never returns fails its test instead of hanging the suite. True
// when the child returned true in time.
inline bool finishesWithin(unsigned seconds, const std::function<bool()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(seconds);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tarn::test
