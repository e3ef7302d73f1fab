#include "fitting/parallel_blocks.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tarn {

void forEachBlock(std::size_t blocks, int threads,
                  const std::function<void(std::size_t block, int thread)>& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&](int thread) {
        for (std::size_t block = next++; block < blocks; block = next++) work(block, thread);
    };
    // No more threads than blocks: a thread with nothing to do costs its start.
    const int used = static_cast<int>(std::min<std::size_t>(std::max(threads, 1), blocks));
    std::vector<std::thread> helpers;
    for (int thread = 1; thread < used; ++thread) helpers.emplace_back(run, thread);
    run(0);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace tarn
