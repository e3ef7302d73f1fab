/*
 * Gives std::vector storage that starts on a 64-byte boundary, by passing the same alignment to
 * operator new and operator delete.
 */
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace tarn::nnue {

// Allocates on cache-line boundaries, so that SIMD rows never straddle two lines.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t ALIGNMENT{64};

    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(::operator new(count * sizeof(T), ALIGNMENT));
    }
    void deallocate(T* p, std::size_t) { ::operator delete(p, ALIGNMENT); }

    // No instance holds state, so one may free what another allocated, and vectors can move
    // buffers without copying elements.
    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using AlignedArray = std::vector<T, CacheLineAllocator<T>>;

}  // namespace tarn::nnue
