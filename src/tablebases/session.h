#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace tarn::tablebases {

// The tables of the process, one set as the library keeps them. Every call into the
// library holds the lock alone: probes made side by side get wrong answers from it now
// and then (its own locking does not cover its caches), and it must never be started
// or stopped under a probe.
struct Session {
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // The folder of links is the library's until it closes.
    ~Session() { removeLinks(); }
    void removeLinks();

    std::mutex lock;
    // Where some tables were left out: a folder of links to the others, given to
    // the library instead of the user's. Empty otherwise. Written under the lock.
    std::string linkFolder;
    // 0 while closed. Written under the lock; read without it for a quick refusal.
    std::atomic<int> largestPieces{0};
    std::atomic<std::uint64_t> answers{0};
};

Session& session();

}  // namespace tarn::tablebases
