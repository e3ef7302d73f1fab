#include "workers/worker_pool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "workers/fake_transport.h"

namespace tarn::test {
namespace {

WorkUnit unitWithGames(std::uint64_t id, int games, int timePerMove = NO_TIME_LIMIT) {
    WorkUnit unit;
    unit.id = id;
    unit.timePerMove = timePerMove;
    unit.games.resize(static_cast<std::size_t>(games));
    return unit;
}

GameOutcome draws(const WorkUnit&, int) {
    return GameOutcome::DRAW;
}

class WorkerPoolTest : public ::testing::Test {
  protected:
    // Plays the units and keeps every report.
    std::vector<PoolEvent> playAllUnits(WorkerPool& pool, std::vector<WorkUnit> units) {
        std::vector<PoolEvent> events;
        playAll(pool, std::move(units), [&](const PoolEvent& event) { events.push_back(event); });
        return events;
    }

    // The units done, in the order their last reports came.
    static std::vector<std::uint64_t> doneUnits(const std::vector<PoolEvent>& events) {
        std::vector<std::uint64_t> done;
        for (const PoolEvent& event : events) {
            if (const auto* unit = std::get_if<UnitDone>(&event)) done.push_back(unit->unit);
        }
        return done;
    }

    FakeTransport transport{2};
    std::ostringstream notices;
    WorkerPool::Clock clock = [this] { return transport.now; };
};

TEST_F(WorkerPoolTest, UnitsGoToFreeWorkersAndComeBackWhole) {
    transport.onIdle = [](FakeTransport& fake) {
        // The later of the two held units answers first.
        if (!fake.held.empty()) fake.finish(fake.held.size() - 1, draws);
    };
    std::vector<PoolEvent> events;
    {
        WorkerPool pool(transport, notices, clock);
        events =
            playAllUnits(pool, {unitWithGames(1, 2), unitWithGames(2, 2), unitWithGames(3, 1)});
        EXPECT_EQ(pool.idleWorkers(), 2);
    }
    EXPECT_EQ(doneUnits(events), (std::vector<std::uint64_t>{2, 3, 1}));
    // Never more units out than workers, each on a worker of its own.
    ASSERT_EQ(transport.sent.size(), 3u);
    EXPECT_EQ(transport.sent[0].worker, 0);
    EXPECT_EQ(transport.sent[1].worker, 1);
    EXPECT_EQ(transport.sent[2].worker, 1);
    // A unit's last game comes folded into its UnitDone, in game order.
    const auto& first = std::get<UnitDone>(events.back());
    ASSERT_EQ(first.games.size(), 2u);
    EXPECT_EQ(first.games[0].pgn, "record 1/0");
    EXPECT_EQ(first.games[1].pgn, "record 1/1");
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(),
                      [](const PoolEvent& e) { return std::holds_alternative<GameFinished>(e); }),
        2);
    EXPECT_EQ(transport.stops, 2);
    EXPECT_EQ(notices.str(), "");
}

TEST_F(WorkerPoolTest, ADeadWorkersUnitIsPlayedAgainFromItsStart) {
    bool killed = false;
    transport.onIdle = [&](FakeTransport& fake) {
        if (!killed) {
            // Worker 1 finishes its unit's first game, then dies.
            killed = true;
            const FakeTransport::Held& victim = fake.held[0];
            fake.report(victim.worker, GameStarted{victim.unit.id, 0, 5});
            fake.report(victim.worker,
                        GameFinished{victim.unit.id, 0, {GameOutcome::ENGINE1_WON, 5, "lost"}});
            fake.events.push_back({victim.worker, true, {}});
            return;
        }
        if (!fake.held.empty()) fake.finish(0, draws);
    };
    WorkerPool pool(transport, notices, clock);
    const std::vector<PoolEvent> events =
        playAllUnits(pool, {unitWithGames(1, 2), unitWithGames(2, 2), unitWithGames(3, 2)});
    EXPECT_EQ(doneUnits(events), (std::vector<std::uint64_t>{2, 1, 3}));
    EXPECT_EQ(transport.replaced, (std::vector<int>{0}));
    EXPECT_EQ(notices.str(), "worker 1 died and was replaced; its games are played again\n");
    // The replay went to the fresh worker before the unit that waited, and its
    // records replace those of the dead worker.
    EXPECT_EQ(transport.sent[2].unit.id, 1u);
    for (const PoolEvent& event : events) {
        if (const auto* done = std::get_if<UnitDone>(&event)) {
            EXPECT_EQ(done->games[0].outcome, GameOutcome::DRAW);
        }
    }
}

TEST_F(WorkerPoolTest, AWorkerPastItsGamesBudgetIsReplaced) {
    EXPECT_EQ(gameBudget(unitWithGames(1, 2)), std::nullopt);
    EXPECT_EQ(gameBudget(unitWithGames(1, 2, 100)),
              std::chrono::milliseconds(2 * 241 * 100 + 60000));
    EXPECT_EQ(gameBudget(unitWithGames(1, 2, -5)), std::chrono::milliseconds(60000));
    // On a clock: both sides' base and 150 increments, twice over.
    WorkUnit clocked = unitWithGames(1, 2);
    clocked.clock = TimeControl{10000, 100};
    EXPECT_EQ(gameBudget(clocked), std::chrono::milliseconds(2 * 2 * (10000 + 150 * 100) + 60000));

    // The first worker says its game started and then says nothing; its
    // replacement plays the unit.
    bool hung = false;
    transport.onIdle = [&](FakeTransport& fake) {
        if (fake.held.empty()) return;
        if (!hung) {
            hung = true;
            fake.report(fake.held[0].worker, GameStarted{fake.held[0].unit.id, 0, 5});
        } else if (!fake.replaced.empty()) {
            fake.finish(0, draws);
        }
    };
    WorkerPool pool(transport, notices, clock);
    const auto start = transport.now;
    const std::vector<PoolEvent> events = playAllUnits(pool, {unitWithGames(1, 1, 100)});
    EXPECT_EQ(doneUnits(events), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(transport.replaced, (std::vector<int>{0}));
    EXPECT_GE(transport.now - start, std::chrono::milliseconds(108200));
    EXPECT_LT(transport.now - start, std::chrono::milliseconds(110000));
    EXPECT_EQ(notices.str(),
              "worker 1 hung past its game's time budget and was replaced; its games are played "
              "again\n");
}

TEST_F(WorkerPoolTest, StaleReportsAreIgnoredAndGarbageCostsTheWorker) {
    bool spoken = false;
    transport.onIdle = [&](FakeTransport& fake) {
        if (!spoken) {
            spoken = true;
            // A report for a unit the worker does not hold, one for a game out of
            // turn, a report from the idle worker, then bytes that are no message.
            fake.report(0, GameFinished{77, 0, {}});
            fake.report(0, GameFinished{1, 1, {}});
            fake.report(1, GameStarted{1, 0, 0});
            fake.events.push_back({0, false, "nonsense"});
            return;
        }
        if (!fake.held.empty()) fake.finish(0, draws);
    };
    WorkerPool pool(transport, notices, clock);
    const std::vector<PoolEvent> events = playAllUnits(pool, {unitWithGames(1, 2)});
    EXPECT_EQ(doneUnits(events), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(transport.replaced, (std::vector<int>{0}));
    EXPECT_EQ(notices.str(), "worker 1 broke the protocol; its games are played again\n");
}

TEST_F(WorkerPoolTest, WorkersThatCannotBeReplacedLeaveTheRestToTheOthers) {
    transport.canReplace = false;
    int losses = 0;
    transport.onIdle = [&](FakeTransport& fake) {
        if (fake.held.empty()) return;
        if (losses < 2) {
            ++losses;
            fake.events.push_back({fake.held.front().worker, true, {}});
            return;
        }
        fake.finish(0, draws);
    };
    WorkerPool pool(transport, notices, clock);
    WorkUnit unit = unitWithGames(1, 1);
    pool.start(unit);
    pool.start(unitWithGames(2, 1));
    // Each loss leaves one worker fewer; with none left the pool gives up.
    EXPECT_THROW(
        {
            for (;;) pool.next();
        },
        std::runtime_error);
    EXPECT_NE(notices.str().find("worker 1 is not replaced"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
