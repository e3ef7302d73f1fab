/*
 * Rounds the size down to a power of two for masking.
 */
#include "eval/evaluation_cache.h"

#include <bit>

namespace tarn {

EvaluationCache::EvaluationCache(std::size_t entries)
    : slots_(entries == 0 ? 0 : std::bit_floor(entries)) {}

}  // namespace tarn
