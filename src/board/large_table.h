#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarn {

// A value-initialised array for the big tables the search probes at random (the hash
// table, the evaluation cache): laid on 2 MiB boundaries and, on Linux, offered to the
// kernel's huge pages, so that a probe seldom misses the address-translation cache too.
template <typename Entry>
class LargeTable {
  public:
    explicit LargeTable(std::size_t count) : count_(count) {
        if (count == 0) return;
        const std::size_t bytes = (count * sizeof(Entry) + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
        void* memory = std::aligned_alloc(ALIGNMENT, bytes);
        if (memory == nullptr) throw std::bad_alloc();
#ifdef __linux__
        // Only advice: without huge pages the table works the same.
        madvise(memory, bytes, MADV_HUGEPAGE);
#endif
        entries_.reset(static_cast<Entry*>(memory));
        std::uninitialized_value_construct_n(entries_.get(), count);
    }

    Entry& operator[](std::size_t index) {
        return entries_[index];
    }
    const Entry& operator[](std::size_t index) const {
        return entries_[index];
    }
    Entry* begin() {
        return entries_.get();
    }
    Entry* end() {
        return entries_.get() + count_;
    }
    std::size_t size() const {
        return count_;
    }
    bool empty() const {
        return count_ == 0;
    }

  private:
    static constexpr std::size_t ALIGNMENT = std::size_t{2} << 20;

    // The entries are trivially destructible: freeing the memory is all.
    struct Free {
        void operator()(Entry* entries) const { std::free(entries); }
    };

    std::unique_ptr<Entry[], Free> entries_;
    std::size_t count_;
};

}  // namespace tarn
