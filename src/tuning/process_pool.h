#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarn {

// Runs work(i) for every i below count, each in a child process of its own
// (at most `jobs` at once), so that the games' process-wide state (history
// tables, random generator) is never shared. The child's text comes back over a
// pipe; done(i, text) runs in this process as each unit finishes, in finishing
// order, and stops the run by returning false (the children still running are
// killed). A unit whose child dies is played once more. The reason when a unit
// fails twice or no process can be started.
std::optional<std::string> runInProcesses(int jobs, int count,
                                          const std::function<std::string(int)>& work,
                                          const std::function<bool(int, const std::string&)>& done);

}  // namespace tarn
