/*
 * Hands out task indices from one shared atomic counter to a team of threads, the caller included.
 */
#include "training/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tarn {

void runTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++) task(index);
    };
    const auto helpers = std::min<std::size_t>(std::max(threads, 1), count);
    std::vector<std::jthread> team;
    for (std::size_t i = 1; i < helpers; ++i) team.emplace_back(work);
    // The jthreads join when team is destroyed, so the function returns only after they finish.
    work();
}

}  // namespace tarn
