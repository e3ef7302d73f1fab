#pragma once

#include <cstddef>
#include <functional>

namespace tarn {

// Runs task(index) for every index 0..count-1 on up to `threads` threads (the
// calling thread among them), each taking the next index left; returns when
// all are done. What a task computes must not depend on which thread runs it.
void runTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task);

}  // namespace tarn
