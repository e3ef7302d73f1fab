// Probes from several threads at once, as the search's threads will make them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/fen.h"
#include "support/test_support.h"
#include "tablebase_fixtures.h"
#include "tablebases/tablebases.h"

namespace tarn::tablebases {
namespace {

using Tables = test::ShippedTablesTest;

constexpr int THREADS = 4;

// Positions of each table, both sides to move, near and far from mate.
std::vector<std::unique_ptr<Board>> positions() {
    std::vector<std::unique_ptr<Board>> boards;
    for (const char* placement :
         {"7k/8/6K1/8/8/8/8/R7", "8/8/8/4k3/8/8/8/R3K3", "8/8/3k4/8/8/2K5/8/7q",
          "4k3/8/4K3/4P3/8/8/8/8", "8/8/8/8/8/4k3/4p3/4K3", "1k6/8/8/8/8/8/7P/K7"}) {
        for (const char* side : {" w - - 0 1", " b - - 0 1"}) {
            Board probe;
            if (!setFromFen(probe, std::string(placement) + side))
                boards.push_back(test::boardFromFen(std::string(placement) + side));
        }
    }
    return boards;
}

// Each thread probes every position many times over; all see the one-thread answers,
// and the count misses none.
TEST_F(Tables, ThreadsProbingTogetherSeeTheSameAnswers) {
    const auto boards = positions();
    std::vector<std::optional<TablebaseValue>> expected;
    for (const auto& board : boards) expected.push_back(probeDtm(*board));
    constexpr int ROUNDS = 1000;
    const std::uint64_t before = probeCount();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < ROUNDS; ++round) {
                const std::size_t i = (round + t) % boards.size();
                if (probeDtm(*boards[i]) != expected[i]) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(probeCount() - before, std::uint64_t{THREADS * ROUNDS});
}

// Opening and closing while others probe: a probe answers right or not at all.
TEST_F(Tables, ProbesBesideOpenAndCloseAnswerRightOrNotAtAll) {
    const auto boards = positions();
    std::vector<std::optional<TablebaseValue>> expected;
    for (const auto& board : boards) expected.push_back(probeDtm(*board));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> probers;
    for (int t = 0; t + 1 < THREADS; ++t) {
        probers.emplace_back([&, t] {
            for (std::size_t i = t; !done.load(); i = (i + 1) % boards.size()) {
                const auto value = probeDtm(*boards[i]);
                if (value && value != expected[i]) ++wrong;
                if (value) ++answered;
                // Room for the opener: the lock is not fair.
                std::this_thread::yield();
            }
        });
    }
    for (int cycle = 0; cycle < 20; ++cycle) {
        close();
        std::this_thread::yield();
        const OpenResult opened = open(test::SHIPPED_TABLES + (cycle % 2 ? "/gtb2" : "/gtb4"), 1);
        EXPECT_TRUE(opened.opened()) << opened.error;
        std::this_thread::yield();
    }
    while (largestPieces() > 0 && answered.load() < 100) std::this_thread::yield();
    done = true;
    for (std::thread& thread : probers) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace tarn::tablebases
