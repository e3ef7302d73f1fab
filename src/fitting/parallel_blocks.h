#pragma once

#include <cstddef>
#include <functional>

namespace tarn {

// Positions go to the threads in blocks of this many, and every sum over them
// is added up block by block in block order, so that it is the same on any
// number of threads.
inline constexpr std::size_t POSITION_BLOCK = 4096;

inline std::size_t blocksOf(std::size_t positions) {
    return (positions + POSITION_BLOCK - 1) / POSITION_BLOCK;
}

// Runs work(block, thread) once for every block 0..blocks-1 on `threads`
// threads (the calling thread is thread 0), each thread taking the next block
// left; returns when all are done.
void forEachBlock(std::size_t blocks, int threads,
                  const std::function<void(std::size_t block, int thread)>& work);

}  // namespace tarn
