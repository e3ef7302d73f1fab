// evaluate runs at every quiescence node: it must not touch the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "eval_test_support.h"

namespace {
// Heap allocations made by this test program so far.
std::size_t allocations = 0;
// Where the check of the counter keeps its allocation: one kept out of reach of the
// optimiser, which may drop an allocation that nothing reads (link-time optimisation does).
std::unique_ptr<int> kept;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace tarn::test {
namespace {

TEST(EvaluationHeap, EvaluateAllocatesNothing) {
    const Evaluation evaluation{EvaluationParameters{}};
    const auto middlegame =
        boardAfter("r1bq1rk1/ppp2ppp/n2bpn2/2Pp4/3P4/4PN2/PP1BBPPP/RN1Q1RK1 b - - 0 8", 15);
    const auto promoted = boardAfter("8/8/k7/1NQQQN2/2QnQ3/1nQQQ3/8/7K w - - 0 1", 90);
    EvaluationTrace trace;
    const std::size_t counted = allocations;
    kept = std::make_unique<int>(1);
    ASSERT_GT(allocations, counted) << "the counting operator new is not in use";
    const std::size_t before = allocations;
    for (const Board* board : {middlegame.get(), promoted.get()}) {
        evaluation.evaluate(*board);
        evaluation.evaluate(*board, trace);
    }
    EXPECT_EQ(allocations, before);
}

}  // namespace
}  // namespace tarn::test
