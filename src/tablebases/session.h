#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tarn::tablebases {

// The tables of the process, one set as the library keeps them. Every call into the
// library holds the lock alone: probes made side by side get wrong answers from it now
// and then (its own locking does not cover its caches), and it must never be started
// or stopped under a probe.
struct Session {
    std::mutex lock;
    // 0 while closed. Written under the lock; read without it for a quick refusal.
    std::atomic<int> largestPieces{0};
    std::atomic<std::uint64_t> answers{0};
};

Session& session();

}  // namespace tarn::tablebases
